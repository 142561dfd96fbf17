// The language parsed from the save record's text: known codes, any other text kept as
// stored, the choice of text and the language switch.
#include "state/language.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(Language, ParsesTheStoredTextAndKeepsIt) {
    struct Case {
        std::string stored;
        Language::Kind kind;
        const char* picked;
        const char* toggled;
    };
    const Case cases[] = {
        {"rus", Language::Kind::Russian, "да", "eng"},
        {"eng", Language::Kind::English, "yes", "rus"},
        {"deu", Language::Kind::Unknown, "yes", "rus"},
        {"", Language::Kind::Unknown, "yes", "rus"},
        {"RUS", Language::Kind::Unknown, "yes", "rus"},
    };
    for (const Case& c : cases) {
        const Language language(c.stored);
        EXPECT_EQ(language.kind(), c.kind) << c.stored;
        EXPECT_EQ(language.IsKnown(), c.kind != Language::Kind::Unknown) << c.stored;
        EXPECT_EQ(language.stored(), c.stored);
        EXPECT_EQ(std::string(language.Pick<const char*>("да", "yes")), c.picked) << c.stored;
        EXPECT_EQ(language.Toggled().stored(), c.toggled) << c.stored;
    }
}

TEST(Language, AFreshGameIsRussian) {
    EXPECT_EQ(Language().kind(), Language::Kind::Russian);
    EXPECT_EQ(Language(), Language::Russian());
    EXPECT_EQ(Language().stored(), "rus");
}
