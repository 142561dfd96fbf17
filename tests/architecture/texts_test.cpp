// The text table: both languages have every text, values fill in where each language puts
// them, and no text the player reads is written anywhere in the code but in the table.
#include "state/texts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "architecture/source_scan.hpp"

namespace {

int ValueSlots(std::string_view text) {
    int n = 0;
    for (auto at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++n;
    return n;
}

bool HasCyrillic(const std::string& text) {
    // Cyrillic letters are U+0400–U+04FF: lead bytes 0xD0–0xD3 in UTF-8.
    for (unsigned char c : text) {
        if (c >= 0xD0 && c <= 0xD3) return true;
    }
    return false;
}

// The language tables themselves.
const std::set<std::string> kTables = {"state/texts_russian.cpp", "state/texts_english.cpp"};
// Files whose Cyrillic is data, not text: the word lists, the keys of the Russian
// keyboard, the sound files' names.
const std::set<std::string> kDataFiles = {"words/word_storage.cpp", "content/keyboard_layout.cpp",
                                          "audio/sound_names.hpp"};
// Single literals that are names rather than texts: the camera object's name, which the
// rules look up, and the command line's help (for whoever starts the program, in English).
const std::set<std::pair<std::string, std::string>> kNames = {
    {"content/main_scene.cpp", "Камера"},
    {"app/options.cpp", "letters a-z or а-я and ё"},
};

}  // namespace

TEST(Texts, EveryTextHasBothLanguagesWithTheSameValues) {
    for (std::size_t i = 0; i < texts::kCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const std::string_view ru = texts::Get(id, true);
        const std::string_view en = texts::Get(id, false);
        EXPECT_FALSE(ru.empty()) << "text " << i;
        EXPECT_FALSE(en.empty()) << "text " << i;
        EXPECT_EQ(ValueSlots(ru), ValueSlots(en)) << ru << " / " << en;
        EXPECT_TRUE(HasCyrillic(std::string(ru)) || ru == en) << "not Russian: " << ru;
    }
    EXPECT_EQ(texts::Get(TextId::GameOver, Language("fr")), "Game over");
    EXPECT_EQ(texts::Get(TextId::GameOver, Language::Russian()), "Игра окончена");
}

TEST(Texts, ValuesGoWhereTheLanguagePutsThem) {
    struct Case {
        std::string_view pattern;
        std::initializer_list<std::string_view> values;
        std::string filled;
    };
    const Case cases[] = {
        {"no value", {}, "no value"},
        {"{} wave!", {"3"}, "3 wave!"},
        {"{}: {} of {}", {"к", "7", "10"}, "к: 7 of 10"},
        {"{}{}", {"a", "b"}, "ab"},
        {"left {} out", {}, "left  out"},
        {"one {}", {"1", "2"}, "one 1"},
        {"list «{}»: {}", {"{}", "3"}, "list «{}»: 3"},  // a value is never read as a pattern
    };
    for (const Case& c : cases) EXPECT_EQ(texts::Fill(c.pattern, c.values), c.filled) << c.pattern;
    EXPECT_EQ(texts::Get(TextId::DestroyedOnWave, true, {"4"}), "Вы уничтожены на 4 волне!");
    EXPECT_EQ(texts::Get(TextId::DestroyedOnWave, false, {"4"}), "You were destroyed on wave 4!");
}

TEST(Texts, NoTextTheTableHoldsIsWrittenInTheCode) {
    // Single English words double as object names ("Back", "Wave"), so the English check
    // takes the texts of more than one word.
    std::set<std::string> english;
    for (std::string_view text : texts::kEnglish) {
        if (text.find(' ') != std::string_view::npos) english.emplace(text);
    }
    const auto src = source_scan::SourceRoot() / "src";
    std::string found;
    for (const std::string& file : source_scan::CppFiles(src)) {
        if (kTables.contains(file)) continue;
        const bool data = kDataFiles.contains(file);
        for (const auto& literal : source_scan::StringLiterals(source_scan::ReadText(src / file))) {
            const bool russian =
                !data && HasCyrillic(literal.text) && !kNames.contains({file, literal.text});
            if (russian || english.contains(literal.text))
                found += file + ":" + std::to_string(literal.line) + ": \"" + literal.text + "\"\n";
        }
    }
    EXPECT_EQ(found, "") << "texts the player reads belong in the text table (state/texts.hpp)";
}
