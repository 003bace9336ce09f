/*
 * Checks a JSON text without building any values and reports the first place where it breaks the
 * grammar. Scanner walks the bytes once with a single cursor, m_i. run is a state machine with a
 * stack of open brackets. It hands strings, escapes, numbers and literals to helper methods that
 * advance the cursor past what they accept, or return a message. Messages end with a position from
 * locate, counted from the text's start up to the offending byte.
 */
#include "catalogue/jsonsyntax.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace zelmora {
namespace {

struct Location
{
    std::size_t line = 1;
    std::size_t column = 1;
};

Location locate(std::string_view text, std::size_t offset)
{
    Location at;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A CR followed by LF adds nothing, so the LF ends the line; a lone CR ends a line by
        // itself.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++at.line;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80 && c != '\r') {
            ++at.column; // one per character: UTF-8 continuation bytes add nothing
        }
    }
    return at;
}

// The length of the well-formed UTF-8 sequence at `i` (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0.
std::size_t utf8Length(std::string_view text, std::size_t i, char32_t *codePoint = nullptr)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Catches the forms the lead-byte ranges let through: overlong three- and four-byte forms,
    // UTF-16 surrogates, and code points above U+10FFFF.
    if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    if (codePoint)
        *codePoint = cp;
    return length;
}

// A character as the message shows it: itself when printable ASCII, else its code point
// (or the byte, when it starts no well-formed character), so that the message stays on
// one line whatever the file holds.
std::string shown(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x21 && c <= 0x7E)
        return std::string(1, char(c));
    char buffer[16];
    char32_t cp = 0;
    if (utf8Length(text, i, &cp) > 0)
        std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(cp));
    else
        std::snprintf(buffer, sizeof buffer, "0x%02X", unsigned(c));
    return buffer;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class Scanner
{
public:
    Scanner(std::string_view text, std::size_t maxDepth) : m_text(text), m_maxDepth(maxDepth) {}

    std::optional<std::string> run()
    {
        // Value: any value. ValueOrEnd and KeyOrEnd: just after '[' or '{', where the closing
        // bracket of an empty container is also allowed. Key: after a comma in an object. Colon:
        // after a key. AfterValue: after a complete value.
        enum class Expect { Value, ValueOrEnd, KeyOrEnd, Key, Colon, AfterValue };
        Expect expect = Expect::Value;
        std::vector<char> open; // '[' or '{' for each container around the position
        for (;;) {
            skipWhitespace();
            if (m_i == m_text.size()) {
                if (expect == Expect::AfterValue && open.empty())
                    return std::nullopt;
                return "Unexpected end of file" + around(m_i);
            }
            const char c = m_text[m_i];
            switch (expect) {
            case Expect::ValueOrEnd:
                if (c == ']') {
                    open.pop_back();
                    ++m_i;
                    expect = Expect::AfterValue;
                    continue;
                }
                // Falls through so that any other character is read as a value. Only the state
                // right after '[' accepts ']', so "[1,]" fails: the ']' reaches scalar and gets an
                // unexpected-character message with no context.
                [[fallthrough]];
            case Expect::Value:
                if (c == '[' || c == '{') {
                    // Allows exactly maxDepth levels. With maxDepth 2, "[[1]]" passes, but the
                    // third '[' of "[[[1]]]" fails because two containers are already open. With
                    // 0, any container fails.
                    if (open.size() >= m_maxDepth)
                        return "Too many nested arrays or dictionaries" + around(m_i);
                    open.push_back(c);
                    ++m_i;
                    expect = c == '[' ? Expect::ValueOrEnd : Expect::KeyOrEnd;
                    continue;
                }
                if (auto error = scalar())
                    return error;
                expect = Expect::AfterValue;
                continue;
            case Expect::KeyOrEnd:
                if (c == '}') {
                    open.pop_back();
                    ++m_i;
                    expect = Expect::AfterValue;
                    continue;
                }
                [[fallthrough]];
            // Keys must be strings. A comma before '}' ends up here, so "{\"a\":1,}" reports '}'
            // "in object".
            case Expect::Key:
                if (c != '"')
                    return unexpected("in object");
                if (auto error = string())
                    return error;
                expect = Expect::Colon;
                continue;
            case Expect::Colon:
                if (c != ':')
                    return unexpected("after key in object");
                ++m_i;
                expect = Expect::Value;
                continue;
            case Expect::AfterValue:
                // Anything after the top-level value other than whitespace is an error, for
                // example the second number in "1 2".
                if (open.empty())
                    return unexpected("after top-level value");
                if (c == ',') {
                    ++m_i;
                    expect = open.back() == '[' ? Expect::Value : Expect::Key;
                    continue;
                }
                if (c == (open.back() == '[' ? ']' : '}')) {
                    open.pop_back();
                    ++m_i;
                    // The state stays AfterValue, because the closed container is itself a value
                    // of the container around it.
                    continue;
                }
                return unexpected(open.back() == '[' ? "after value in array" : "after value in object");
            }
        }
    }

private:
    std::string around(std::size_t offset) const
    {
        const Location at = locate(m_text, offset);
        return " around line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ".";
    }

    std::string unexpected(const char *context = nullptr) const
    {
        std::string message = "Unexpected character '" + shown(m_text, m_i) + "'";
        if (context)
            message += std::string(" ") + context;
        return message + around(m_i);
    }

    // Only the four JSON whitespace characters are skipped. A form feed, for example, reaches the
    // state machine and is reported as unexpected.
    void skipWhitespace()
    {
        while (m_i < m_text.size() &&
               (m_text[m_i] == ' ' || m_text[m_i] == '\t' || m_text[m_i] == '\n' || m_text[m_i] == '\r'))
            ++m_i;
    }

    std::optional<std::string> scalar()
    {
        const char c = m_text[m_i];
        if (c == '"')
            return string();
        if (c == '-' || isDigit(c))
            return number();
        // The cursor moves one character per match and stops on the first mismatch, so "trux"
        // reports at the 'x' and "tru" at the end reports end of file. Text that follows a full
        // match, as in "truex", is left for the next state to reject.
        for (std::string_view word : {"true", "false", "null"}) {
            if (c != word[0])
                continue;
            for (std::size_t k = 0; k < word.size(); ++k, ++m_i) {
                if (m_i == m_text.size())
                    return "Unexpected end of file" + around(m_i);
                if (m_text[m_i] != word[k])
                    return "Invalid literal, expected '" + std::string(word) + "'" + around(m_i);
            }
            return std::nullopt;
        }
        return unexpected();
    }

    std::optional<std::string> string()
    {
        // Called with the cursor on the opening quote. start keeps that quote's offset for the
        // unterminated-string message.
        const std::size_t start = m_i++;
        while (m_i < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_i]);
            if (c == '"') {
                ++m_i;
                return std::nullopt;
            }
            if (c < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", unsigned(c));
                return std::string("Unescaped control character '") + hex + "'" + around(m_i);
            }
            if (c == '\\') {
                if (auto error = escape())
                    return error;
                continue;
            }
            // Non-ASCII bytes must form well-formed UTF-8 sequences, and each sequence is skipped
            // whole.
            const std::size_t length = utf8Length(m_text, m_i);
            if (length == 0)
                return "Unable to convert data to a string" + around(m_i);
            m_i += length;
        }
        return "Unterminated string starting" + around(start);
    }

    // \uXXXX, read at m_i; its code unit, or none.
    std::optional<unsigned> unicodeEscape()
    {
        if (m_i + 6 > m_text.size() || m_text[m_i] != '\\' || m_text[m_i + 1] != 'u')
            return std::nullopt;
        unsigned unit = 0;
        for (std::size_t k = 2; k < 6; ++k) {
            const char h = m_text[m_i + k];
            if (!isHex(h))
                return std::nullopt;
            unit = unit * 16 + unsigned(isDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
        }
        return unit;
    }

    std::optional<std::string> escape()
    {
        // Error positions point at the backslash. Only the invalid-escape message shows the
        // character that follows it.
        const std::size_t start = m_i;
        if (m_i + 1 >= m_text.size())
            return "Unexpected end of file during string parse" + around(m_i);
        const char kind = m_text[m_i + 1];
        if (kind != 'u') {
            if (std::string_view("\"\\/bfnrt").find(kind) == std::string_view::npos)
                return "Invalid escape sequence '\\" + shown(m_text, m_i + 1) + "'" + around(start);
            m_i += 2;
            return std::nullopt;
        }
        const auto unit = unicodeEscape();
        if (!unit)
            return "Invalid escape sequence" + around(start);
        m_i += 6;
        if (*unit >= 0xDC00 && *unit <= 0xDFFF)
            return "Unpaired low surrogate in escape sequence" + around(start);
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            const auto low = unicodeEscape();
            if (!low || *low < 0xDC00 || *low > 0xDFFF)
                return "High surrogate not followed by a low surrogate in escape sequence" + around(start);
            m_i += 6;
        }
        return std::nullopt;
    }

    std::optional<std::string> number()
    {
        const std::size_t start = m_i;
        const auto digits = [this] {
            const std::size_t from = m_i;
            while (m_i < m_text.size() && isDigit(m_text[m_i]))
                ++m_i;
            return m_i - from;
        };
        // The message quotes at most 40 bytes of number-like characters from the number's start.
        // For example, "1.5e" followed by a space gives "Invalid number '1.5e'", and a lone "-"
        // gives "Invalid number '-'".
        const auto invalid = [&] {
            std::size_t end = m_i;
            while (end < m_text.size() && end - start < 40 &&
                   (isDigit(m_text[end]) || std::string_view("+-.eE").find(m_text[end]) != std::string_view::npos))
                ++end;
            return "Invalid number '" + std::string(m_text.substr(start, end - start)) + "'" + around(start);
        };
        if (m_text[m_i] == '-')
            ++m_i;
        // A zero integer part must stand alone: "0.5" and "-0" pass, but "01" fails as a leading
        // zero.
        if (m_i < m_text.size() && m_text[m_i] == '0') {
            ++m_i;
            if (m_i < m_text.size() && isDigit(m_text[m_i]))
                return "Number with leading zero" + around(start);
        } else if (digits() == 0) {
            return invalid();
        }
        // Any fraction or exponent makes the number a double, even "1.0" or "1e2", and doubles are
        // checked against a double's range instead of 64-bit integers.
        bool integer = true;
        if (m_i < m_text.size() && m_text[m_i] == '.') {
            ++m_i;
            integer = false;
            if (digits() == 0)
                return invalid();
        }
        if (m_i < m_text.size() && (m_text[m_i] == 'e' || m_text[m_i] == 'E')) {
            ++m_i;
            integer = false;
            if (m_i < m_text.size() && (m_text[m_i] == '+' || m_text[m_i] == '-'))
                ++m_i;
            if (digits() == 0)
                return invalid();
        }
        const std::string_view written = m_text.substr(start, m_i - start);
        if (!representable(written, integer))
            return "Number " + std::string(written.substr(0, 40)) + (written.size() > 40 ? "..." : "") +
                   " is not representable" + around(start);
        return std::nullopt;
    }

    // Integers of 64 bits (signed or not), other numbers of a double's range; a number
    // too small for a double is read as zero.
    static bool representable(std::string_view written, bool integer)
    {
        const char *first = written.data();
        const char *last = first + written.size();
        if (integer) {
            std::int64_t i = 0;
            std::uint64_t u = 0;
            // Unsigned parsing catches the values between INT64_MAX and UINT64_MAX:
            // "18446744073709551615" passes, while "18446744073709551616" and
            // "-9223372036854775809" fail both parses.
            return std::from_chars(first, last, i).ec == std::errc() ||
                   std::from_chars(first, last, u).ec == std::errc();
        }
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        // Any outcome other than out-of-range is accepted. The grammar has already been checked,
        // so from_chars sees a valid number here.
        if (error != std::errc::result_out_of_range)
            return true;
        // Out of range: too large, or too small. The decimal exponent of the leading
        // digit tells which.
        long long magnitude = 0;
        bool seenDigit = false;
        bool afterPoint = false;
        const char *p = first;
        // magnitude becomes the power of ten just above the leading digit. Each integer digit from
        // the first nonzero one adds 1, and each zero right after the point before any nonzero
        // digit subtracts 1. For example, "12.5" gives 2 and "0.001" gives -2.
        for (; p != last && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                afterPoint = true;
            } else if (isDigit(*p)) {
                if (!seenDigit && *p == '0') {
                    if (afterPoint)
                        --magnitude;
                    continue;
                }
                seenDigit = true;
                if (!afterPoint)
                    ++magnitude;
            }
        }
        // A mantissa made only of zeros is read as zero, whatever the exponent.
        if (!seenDigit)
            return true;
        if (p != last) {
            long long exponent = 0;
            const char *e = p + 1;
            if (e != last && *e == '+')
                ++e;
            // An exponent too large for long long decides by its sign: a negative one underflows
            // to zero and is accepted, while a positive one is rejected.
            if (std::from_chars(e, last, exponent).ec == std::errc::result_out_of_range)
                return *e == '-';
            // An exponent near the ends of its type decides alone.
            if (__builtin_add_overflow(magnitude, exponent, &magnitude))
                return exponent < 0;
        }
        // For example, "1e400" gives 1 + 400 = 401 and is rejected as too large, while "1e-400"
        // gives -399 and is accepted as an underflow to zero.
        return magnitude <= 0;
    }

    // A view only: the text passed to findJsonSyntaxError must outlive the Scanner.
    std::string_view m_text;
    std::size_t m_maxDepth;
    // Byte offset of the next unread byte. It never passes m_text.size().
    std::size_t m_i = 0;
};

} // namespace

std::optional<std::string> findJsonSyntaxError(std::string_view text, std::size_t maxDepth)
{
    return Scanner(text, maxDepth).run();
}

} // namespace zelmora
