#include "catalogue/detailpage.h"

#include "platform/bundle/bundle.h"

#include <QFileInfo>
#include <charconv>

namespace zelmora {

QString detailPageHead()
{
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
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0);
    bool onlyDigits = !text.isEmpty();
    for (QChar c : text)
        onlyDigits = onlyDigits && (c.isDigit() || c == QLatin1Char('-'));
    if (onlyDigits)
        text += QStringLiteral(".0");
    return text;
}

QString assembleDetailPage(double width, const QString &title, const QString &html)
{
    static const QString cellRule = QStringLiteral(
        "{border-width: 1px;padding: 1px;border-style: outset;border-color: gray;background-color: transparent;}");
    return detailPageHead() + QStringLiteral("width:") + doubleDescription(width) + QStringLiteral("px;")
        + QStringLiteral("font-size: 10pt;") + QStringLiteral("}") + QStringLiteral("table th") + cellRule
        + QStringLiteral("table td") + cellRule + QStringLiteral("</style></head><body>") + QStringLiteral("<h2>")
        + title + QStringLiteral("</h2>") + html + QStringLiteral("</body></html>");
}

QUrl detailPageBaseURL()
{
    QString path = platform::Bundle::main().bundlePath() + QStringLiteral("/pics");
    if (QFileInfo(path).isDir())
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path);
}

} // namespace zelmora
