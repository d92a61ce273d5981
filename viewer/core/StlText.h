#pragma once

// Text rules of the ASCII STL form: trimming, keyword tests, the comma-text
// tokenizer and the locale-independent number syntax. No heap allocation.

#include <array>
#include <cstddef>
#include <string_view>

namespace viewer::stltext {

// Removes leading and trailing blanks and control characters (bytes 0 to 32).
std::string_view trim(std::string_view line);

// True when the line begins with the keyword, comparing the line upper-cased (ASCII).
bool beginsWithKeyword(std::string_view line, std::string_view upperKeyword);

// Case-insensitive equality for ASCII keywords.
bool equalsKeyword(std::string_view token, std::string_view upperKeyword);

struct Token {
    std::string_view text; // the characters, without the enclosing double quotes
    bool quoted = false;
    bool hasEscapedQuote = false; // contains "" that stands for one quote
};

// Splits a comma text: tokens are separated by commas, blanks or control characters;
// a token in double quotes may hold separators ("" inside stands for a quote);
// two commas in a row give an empty token, a trailing comma one more.
// Fills at most out.size() tokens and returns how many there are in all.
std::size_t splitCommaText(std::string_view line, Token* out, std::size_t capacity);

// Reads a number token: optional sign, digits with at most one '.' or ',' as the
// decimal point, optional exponent (E or e, optional sign, digits). Anything that
// does not fit this syntax, or lies beyond the range of a double, reads as 0.
float parseNumber(const Token& token);

} // namespace viewer::stltext
