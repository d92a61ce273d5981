/*
 * Splits and reads lines of text without depending on the locale. splitCommaText() cuts a line
 * into tokens that are views into that line, so the line must outlive them; parseNumber() turns
 * one token into a float and answers 0 for whatever is not wholly a number. The keyword tests
 * ignore ASCII case on the text's side only.
 */
#include "viewer/StlText.h"

#include <charconv>
#include <string>

namespace viewer::stltext {

namespace {
// Callers cast to unsigned char first: where char is signed, bytes from 0x80 up would be negative
// and count as blanks.
constexpr bool isBlank(unsigned char c) { return c <= ' '; }
constexpr bool isSeparator(unsigned char c) { return c <= ' ' || c == ','; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
} // namespace

std::string_view trim(std::string_view line) {
    std::size_t b = 0, e = line.size();
    while (b < e && isBlank(static_cast<unsigned char>(line[b])))
        ++b;
    while (e > b && isBlank(static_cast<unsigned char>(line[e - 1])))
        --e;
    return line.substr(b, e - b);
}

// The keyword must already be upper case. Only a prefix is compared, so "faceted" begins with
// "FACET"; equalsKeyword() adds the length test that rules this out.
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

// Blanks and commas both separate, and two commas enclose an empty token: "1 2,,3" gives "1", "2",
// "" and "3". The result counts tokens beyond the capacity too, though these are not stored, so a
// caller must not index `out` by it unchecked.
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
                // A doubled quote stays doubled in the view, since nothing is copied; the flag
                // records it. A quote never closed runs to the end of the line.
                if (line[p] == '"') {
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
            // A comma as the very last character adds an empty token after it: "1," gives two
            // tokens.
            if (p + 1 == n)
                add(Token{});
            ++p;
            while (p < n && isBlank(at(p)))
                ++p;
        }
    }
    return count;
}

// Accepts an optional sign, digits with at most one '.' or ',' and an optional exponent. "-1,5E+2"
// is copied as "-1.5e2" and gives -150, while "12mm", "1.2.3" and "1e" give 0. A decimal comma can
// arrive only in a quoted token, as a bare one ends there.
float parseNumber(const Token& token) {
    if (token.hasEscapedQuote)
        return 0.0f;
    const std::string_view s = token.text;
    // Normalised copy for from_chars: no '+', '.' as the decimal point.
    constexpr std::size_t kInline = 128;
    char inlineBuf[kInline];
    std::string heapBuf;
    char* buf = inlineBuf;
    // The copy is never longer than the token, because each character read writes at most one.
    if (s.size() + 1 > kInline) {
        heapBuf.resize(s.size() + 1);
        buf = heapBuf.data();
    }
    std::size_t len = 0;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            buf[len++] = '-';
        ++i;
    }
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            buf[len++] = s[i];
            ++digits;
        } else if ((s[i] == '.' || s[i] == ',') && !point) {
            buf[len++] = '.';
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0.0f;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        buf[len++] = 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            if (s[i] == '-')
                buf[len++] = '-';
            ++i;
        }
        std::size_t expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits)
            buf[len++] = s[i];
        if (expDigits == 0)
            return 0.0f;
    }
    if (i != s.size())
        return 0.0f;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(buf, buf + len, value);
    // A value out of double's range, such as 1e999, also gives 0.
    if (ec != std::errc() || end != buf + len)
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace viewer::stltext
