/*
 * Cuts lines of STL text into tokens and reads numbers from them without throwing on malformed
 * text. The caller trims a line, tests its keyword, splits it with splitCommaText and passes
 * single tokens to parseNumber. Numbers first try an exact shortcut in double arithmetic and
 * otherwise go through std::from_chars. Text that is not a number yields zero, so a caller cannot
 * tell it from a real zero.
 */
#include "viewer/core/StlText.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace viewer::stltext {

namespace {
// Control characters count as blanks too. The parameter is unsigned so that bytes from 128 up,
// negative in a signed char, do not.
constexpr bool isBlank(unsigned char c) {
    return c <= ' ';
}
constexpr bool isSeparator(unsigned char c) {
    return c <= ' ' || c == ',';
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
} // namespace

// The result is a view into the caller's buffer and lives no longer than that; a line of blanks
// gives an empty view.
std::string_view trim(std::string_view line) {
    std::size_t b = 0, e = line.size();
    while (b < e && isBlank(static_cast<unsigned char>(line[b])))
        ++b;
    while (e > b && isBlank(static_cast<unsigned char>(line[e - 1])))
        --e;
    return line.substr(b, e - b);
}

// Only the line is folded to upper case, so the keyword must already be in capitals. This is a
// prefix test: "solidify" begins with "SOLID".
bool beginsWithKeyword(std::string_view line, std::string_view upperKeyword) {
    if (line.size() < upperKeyword.size())
        return false;
    for (std::size_t i = 0; i < upperKeyword.size(); ++i)
        if (upperAscii(line[i]) != upperKeyword[i])
            return false;
    return true;
}

bool equalsKeyword(std::string_view token, std::string_view upperKeyword) {
    return token.size() == upperKeyword.size() && beginsWithKeyword(token, upperKeyword);
}

// Blanks or one comma, with blanks around it, separate tokens: "1 , 2" gives two, while "1,,2"
// gives three, the middle one empty. Tokens beyond `capacity` are counted but not stored, so a
// caller that compares the count notices a line with too many.
std::size_t splitCommaText(std::string_view line, Token* out, std::size_t capacity) {
    const std::size_t n = line.size();
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    std::size_t count = 0;
    auto add = [&](Token t) {
        if (count < capacity)
            out[count] = t;
        ++count;
    };
    std::size_t p = 0;
    while (p < n && isBlank(at(p)))
        ++p;
    while (p < n) {
        Token token;
        if (line[p] == '"') {
            token.quoted = true;
            const std::size_t start = ++p;
            while (p < n) {
                if (line[p] == '"') {
                    // A doubled quote stands for a quote inside the text and does not end it. Both
                    // characters stay in the token, and the flag records that.
                    if (p + 1 < n && line[p + 1] == '"') {
                        token.hasEscapedQuote = true;
                        p += 2;
                        continue;
                    }
                    break;
                }
                ++p;
            }
            token.text = line.substr(start, p - start);
            if (p < n)
                ++p; // the closing quote
        } else {
            const std::size_t start = p;
            while (p < n && !isSeparator(at(p)))
                ++p;
            token.text = line.substr(start, p - start);
        }
        add(token);
        while (p < n && isBlank(at(p)))
            ++p;
        if (p < n && line[p] == ',') {
            // A comma as the last character is followed by one more, empty token: "a," gives two.
            // The loop would end without adding it.
            if (p + 1 == n)
                add(Token{});
            ++p;
            while (p < n && isBlank(at(p)))
                ++p;
        }
    }
    return count;
}

namespace {

// Exact for up to 19 significant digits whose decimal exponent keeps the result
// within double's exactly representable powers of ten (the usual STL number);
// returns false when the slow, general conversion must decide.
bool fastDecimal(std::uint64_t mantissa, int exponent10, bool negative, double& out) {
    constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Integers up to 2^53 and powers of ten up to 1e22 are exact in double, so the one operation
    // below rounds only once. Negative exponents divide because 1e-4, for example, is not exact.
    if (mantissa > (std::uint64_t(1) << 53) || exponent10 < -22 || exponent10 > 22)
        return false;
    double v = static_cast<double>(mantissa);
    v = exponent10 < 0 ? v / kPow10[-exponent10] : v * kPow10[exponent10];
    out = negative ? -v : v;
    return true;
}

} // namespace

float parseNumber(const Token& token) {
    if (token.hasEscapedQuote)
        return 0.0f;
    const std::string_view s = token.text;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantissaStart = i;
    // Every digit goes into the mantissa; past 19 digits it wraps and the general
    // conversion below decides instead.
    std::size_t digits = 0;
    std::size_t pointAt = std::string_view::npos;
    std::uint64_t mantissa = 0;
    std::size_t fractionDigits = 0;
    for (; i < s.size(); ++i) {
        // Characters below '0' wrap to large unsigned values, so the single comparison with 10
        // rejects both sides of the digit range.
        const unsigned d = static_cast<unsigned char>(s[i]) - unsigned('0');
        if (d < 10) {
            mantissa = mantissa * 10 + d;
            ++digits;
            fractionDigits += pointAt != std::string_view::npos;
        } else if ((s[i] == '.' || s[i] == ',') && pointAt == std::string_view::npos) {
            // Point and comma both serve as the decimal sign, but only the first one: "1.2.3"
            // stops at the second point and is rejected as not fully read.
            pointAt = i;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0.0f;
    const std::size_t mantissaEnd = i;
    int exponent = 0;
    bool exponentNegative = false;
    std::size_t exponentDigits = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            exponentNegative = s[i++] == '-';
        // The value stops growing once it reaches 100000, which keeps the int from overflowing,
        // but the digits are still counted because the copy below needs their number.
        for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits)
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        if (exponentDigits == 0)
            return 0.0f;
    }
    if (i != s.size())
        return 0.0f;

    double value = 0.0;
    // Nineteen digits always fit in 64 bits. "1.5e-3" gives mantissa 15 with one fraction digit,
    // so the exponent is -3 - 1 = -4 and the value 15 / 1e4 = 0.0015.
    if (digits <= 19) {
        const int exponent10 =
            (exponentNegative ? -exponent : exponent) - static_cast<int>(fractionDigits);
        if (fastDecimal(mantissa, exponent10, negative, value))
            return static_cast<float>(value);
    }

    // General case: a normalised copy for from_chars (no '+', '.' as the point).
    std::string normal;
    normal.reserve(s.size() + 1);
    if (negative)
        normal += '-';
    for (std::size_t k = mantissaStart; k < mantissaEnd; ++k)
        normal += k == pointAt ? '.' : s[k];
    if (mantissaEnd < s.size()) {
        normal += 'e';
        if (exponentNegative)
            normal += '-';
        // The token was read to its end, so its last `exponentDigits` characters are the
        // exponent's digits. They are copied from the text because `exponent` may have been cut
        // short.
        normal.append(s.substr(s.size() - exponentDigits));
    }
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (ec != std::errc() || end != normal.data() + normal.size())
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace viewer::stltext
