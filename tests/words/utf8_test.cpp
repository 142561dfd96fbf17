// Letters counted and removed by code point, and UTF-8 validation.
#include "words/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8Letters, CountFirstAndDropAgree) {
    struct Case {
        std::string text;
        std::size_t count;
        std::string first;
        std::string afterOne;
    };
    const std::vector<Case> cases = {
        {"", 0, "", ""},
        {"r", 1, "r", ""},
        {"rocket", 6, "r", "ocket"},
        {"корабль", 7, "к", "орабль"},
        {"йь", 2, "й", "ь"},
        {"aж€𝄞", 4, "a", "ж€𝄞"},            // one to four bytes per letter
        {"\x80\x80z", 2, "\x80\x80", "z"},  // stray continuation bytes stay together
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CodePointCount(c.text), c.count);
        EXPECT_EQ(FirstCodePoint(c.text), c.first);
        EXPECT_EQ(DropCodePoints(c.text, 1), c.afterOne);
        EXPECT_EQ(DropCodePoints(c.text, c.count), "");
        EXPECT_EQ(DropCodePoints(c.text, c.count + 5), "");
        EXPECT_EQ(DropCodePoints(c.text, 0), c.text);
    }
}

TEST(Utf8Letters, WordIsUsedUpLetterByLetter) {
    std::string word = "вселенная";
    std::string typed;
    while (!word.empty()) {
        typed += FirstCodePoint(word);
        word = DropCodePoints(word, 1);
    }
    EXPECT_EQ(typed, "вселенная");
}

TEST(Utf8Validate, AcceptsWellFormedRejectsTheRest) {
    const std::vector<std::string> valid = {
        "",
        "abc",
        "корабль",
        "\xE2\x82\xAC",
        "\xF0\x9D\x84\x9E",
        "\xF4\x8F\xBF\xBF",
        "\xED\x9F\xBF",
    };
    const std::vector<std::string> invalid = {
        "\x80",              // continuation byte alone
        "\xD0",              // cut short
        "\xD0z",             // lead byte followed by no continuation
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong, three bytes
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // no such lead byte
        "\xFF",
        "ok\xE2\x82",  // cut short at the end
    };
    for (const auto& s : valid) EXPECT_TRUE(IsValidUtf8(s)) << testing::PrintToString(s);
    for (const auto& s : invalid) EXPECT_FALSE(IsValidUtf8(s)) << testing::PrintToString(s);
}

}  // namespace
