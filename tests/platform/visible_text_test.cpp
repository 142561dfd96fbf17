// Outside text shown back: nothing that steers a terminal or hides itself comes through raw,
// what is visible stays as it was, and a long text is cut.
#include "platform/visible_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisibleText, HiddenCharactersAndBadBytesAreEscapedTheRestKept) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"Птицы, ёж", "Птицы, ёж"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"},
        {"tab\there\nline", "tab\\x09here\\x0Aline"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xC2\x9B", "c1 \\x9B"},  // U+009B, the one-byte CSI
        {"rlo \xE2\x80\xAE"
         "txt",
         "rlo \\u{202E}txt"},                   // right-to-left override
        {"zw\xE2\x80\x8Bsp", "zw\\u{200B}sp"},  // zero-width space
        {"\xEF\xBB\xBF"
         "bom",
         "\\u{FEFF}bom"},
        {"tag\xF3\xA0\x80\x81", "tag\\u{E0001}"},
        {"bad \xFF\xC3", "bad \\xFF\\xC3"},  // not UTF-8, cut sequence
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"back\\slash", "back\\\\slash"},  // an escape cannot be faked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(platform::ShownText(c.text), c.shown);
        const bool plain = c.text == c.shown || c.text == "back\\slash";
        EXPECT_EQ(platform::IsVisibleText(c.text), plain);
    }
}

TEST(VisibleText, ALongTextIsCutAfterItsLimitInCodePoints) {
    EXPECT_EQ(platform::ShownText(std::string(5000, 'x'), 10), "xxxxxxxxxx...");
    EXPECT_EQ(platform::ShownText("ёёёёё", 3), "ёёё...");
    EXPECT_EQ(platform::ShownText("abc", 3), "abc");
    EXPECT_EQ(platform::ShownText("", 3), "");
}

}  // namespace
