/*
 * Builds the HTML page for the reader's web view, and the file URL that its relative picture names
 * resolve against. detailPageHead returns a fixed document start whose style sheet stops inside an
 * open table rule. assembleDetailPage finishes that rule with the width, written by
 * doubleDescription, and a font size. It then adds the header and data cell rules, closes the
 * head, and appends the title and body.
 */
#include "catalogue/detailpage.h"

#include "platform/bundle/bundle.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace zelmora {

QString detailPageHead()
{
    // Once the page loads, the script sets every anchor's onclick to return false, so tapping a
    // link does nothing. The body is laid out right to left.
    return QStringLiteral(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta content=\"text/html; charset=UTF-8\""
        " http-equiv=\"Content-Type\"/><script>window.onload = function() {var anchors = "
        "document.getElementsByTagName(\"a\");for (var i = 0; i < anchors.length; i++) {anchors[i].onclick = "
        "function() {return false;};}};</script>"
        "<style>"
        "h4{color:red;}"
        "h3{color:red;}"
        "body{ direction:rtl;text-align:right;font-size: 32pt;-webkit-Text-Size-Adjust: none;color:#422604;"
        "background-color:#ffffff;}"
        "img{height:auto;width:500px;max-width:500px;max-height:500px;}"
        "table{border-width: 1px;border-spacing: 2px;border-style: outset;border-color: gray;"
        "border-collapse: separate;background-color: transparent;");
}

QString doubleDescription(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // The shortest digits that read back as the same number, as "d.ddde±x".
    char buffer[64];
    // Shortest round-trip digits in scientific form: 320.5 gives "3.205e+02" and 0 gives "0e+00".
    // If to_chars reports an error, the result is an empty string.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return {};
    const std::string_view scientific(buffer, std::size_t(end - buffer));
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // Skips a '+' before the exponent, which from_chars does not accept, but keeps a '-': "e+02"
    // reads 2 and "e-04" reads -4.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                    exponent);

    std::string text = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    // Zero always takes the positional branches, so 0 prints "0.0" and -0 prints "-0.0".
    if (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16)) {
        // Exponent form: "1e-05", "1.5e+16".
        text += digits.front();
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        char exponentText[16];
        std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += exponentText;
    } else if (exponent < 0) {
        // "0.000123"
        text += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (std::size_t(exponent) + 1 >= digits.size()) {
        // "390.0", "100000.0"
        text += digits + std::string(std::size_t(exponent) + 1 - digits.size(), '0') + ".0";
    } else {
        // "320.5"
        text += digits.substr(0, std::size_t(exponent) + 1) + '.' + digits.substr(std::size_t(exponent) + 1);
    }
    return QString::fromStdString(text);
}

QString assembleDetailPage(double width, const QString &title, const QString &html)
{
    static const QString cellRule = QStringLiteral(
        "{border-width: 1px;padding: 1px;border-style: outset;border-color: gray;background-color: transparent;}");
    // The width and font size finish the table rule that detailPageHead leaves open, so the head
    // must come first. A width of 390 gives "width:390.0px;". The title and html go in unchanged.
    return detailPageHead() + QStringLiteral("width:") + doubleDescription(width) + QStringLiteral("px;") +
           QStringLiteral("font-size: 10pt;") + QStringLiteral("}") + QStringLiteral("table th") + cellRule +
           QStringLiteral("table td") + cellRule + QStringLiteral("</style></head><body>") + QStringLiteral("<h2>") +
           title + QStringLiteral("</h2>") + html + QStringLiteral("</body></html>");
}

QUrl detailPageBaseURL()
{
    QString path = platform::Bundle::main().bundlePath() + QStringLiteral("/pics");
    if (QFileInfo(path).isDir())
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path);
}

} // namespace zelmora
