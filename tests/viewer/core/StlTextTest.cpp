/*
 * Checks trimming, keyword comparison, comma-text splitting and number parsing on literal inputs,
 * with no file or window involved. Two small adapters turn the token interface into plain values:
 * one collects the split tokens as strings, the other wraps a string in a token and parses it. The
 * splitting table compares complete token lists, so a row fails on a missing or extra token as
 * well as on wrong text.
 */
#include "viewer/core/StlText.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace viewer::stltext;

namespace {

std::vector<std::string> split(std::string_view line) {
    std::array<Token, 8> tokens;
    const std::size_t n = splitCommaText(line, tokens.data(), tokens.size());
    std::vector<std::string> out;
    // The returned count includes tokens that found no room in the array, so the loop is capped at
    // its 8 slots.
    for (std::size_t i = 0; i < std::min(n, tokens.size()); ++i)
        out.emplace_back(tokens[i].text);
    return out;
}

float number(std::string_view text, bool quoted = false) {
    Token t;
    t.text = text;
    t.quoted = quoted;
    return parseNumber(t);
}

} // namespace

TEST(StlText, TrimRemovesBlanksAndControlCharactersOnly) {
    EXPECT_EQ(trim(std::string_view("\t  facet \r\x01", 11)), "facet");
    // The length is given because a view built from the pointer alone would end at the leading
    // NUL.
    EXPECT_EQ(trim(std::string_view("\0a b\0", 5)), "a b");
    EXPECT_EQ(trim("\xC3\xA9x\xC3\xA9"), "\xC3\xA9x\xC3\xA9"); // bytes above 127 stay
    EXPECT_EQ(trim("   "), "");
}

TEST(StlText, KeywordsCompareUpperCased) {
    EXPECT_TRUE(beginsWithKeyword("facet normal 1 2 3", "FACET NORMAL "));
    EXPECT_TRUE(beginsWithKeyword("Facet Normal 1 2 3", "FACET NORMAL "));
    EXPECT_FALSE(beginsWithKeyword("facet  normal 1 2 3", "FACET NORMAL "));
    EXPECT_FALSE(beginsWithKeyword("facet normal", "FACET NORMAL "));
    EXPECT_TRUE(equalsKeyword("vErTeX", "VERTEX"));
    EXPECT_FALSE(equalsKeyword("vertexx", "VERTEX"));
}

TEST(StlText, CommaTextSplitting) {
    struct Case {
        std::string line;
        std::vector<std::string> tokens;
    };
    // The literal with the control character is written in two pieces because a hex escape would
    // otherwise take the following c as another digit.
    const Case cases[] = {
        {"vertex 1 2 3", {"vertex", "1", "2", "3"}},
        {"vertex 1,5 2 3", {"vertex", "1", "5", "2", "3"}},
        {"vertex \"1,5\" 2 3", {"vertex", "1,5", "2", "3"}},
        {"a,,b", {"a", "", "b"}},
        {"a ,  b", {"a", "b"}},
        {"a,", {"a", ""}},
        {std::string("a\tb\x01"
                     "c",
                     5),
         {"a", "b", "c"}},
        {"\"x \"\"y\"\"\" z", {"x \"\"y\"\"", "z"}},
        {"\"open quote", {"open quote"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.line), c.tokens) << c.line;
}

TEST(StlText, CountsTokensBeyondCapacity) {
    std::array<Token, 2> tokens;
    EXPECT_EQ(splitCommaText("a b c d e", tokens.data(), tokens.size()), 5u);
    EXPECT_EQ(tokens[1].text, "b");
}

TEST(StlText, NumberSyntaxIsLocaleIndependent) {
    struct Case {
        const char* text;
        float value;
    };
    // Malformed text gives 0, not the value of its valid beginning: 1.2.3 does not become 1.2.
    const Case cases[] = {
        {"1", 1.0f},          {"+1", 1.0f},
        {"-2.5", -2.5f},      {"1,5", 1.5f},
        {"1.5E2", 150.0f},    {"1.5e+2", 150.0f},
        {"25e-2", 0.25f},     {".5", 0.5f},
        {"5.", 5.0f},         {"abc", 0.0f},
        {"", 0.0f},           {"1.2.3", 0.0f},
        {"1,2.3", 0.0f},      {"1e", 0.0f},
        {"1e+", 0.0f},        {".", 0.0f},
        {"-", 0.0f},          {"1x", 0.0f},
        {"+-1", 0.0f},        {"1e999", 0.0f},
        {"0.1", 0.1f},        {"-0", -0.0f},
        {" 1", 0.0f},         {"1 ", 0.0f},
        {"0.005", 0.005f},    {"-1.234567e+01", -12.34567f},
        {"1e-40", 1e-40f},    {"123456789012345678901234", 1.2345679e23f},
        {"3.4e39", INFINITY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number(c.text), c.value) << c.text;
    const std::string longDigits = std::string(300, '0') + "7";
    EXPECT_EQ(number(longDigits), 7.0f);
    // Neither 1""5 nor 1"5, with the pair reduced to one quote, is a number, so the result is 0.
    Token escaped{"1\"\"5", true, true};
    EXPECT_EQ(parseNumber(escaped), 0.0f);
}
