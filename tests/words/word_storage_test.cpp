// The built-in word lists: sizes, deliberate duplicates, the letters they use, and which
// language's list the battle gets.
#include "words/word_storage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "state/arg.hpp"
#include "words/utf8.hpp"

namespace {

using List = std::vector<std::string>;

// One row of the table that the list tests loop over. The name goes only into failure messages,
// size is the exact expected entry count, and russian picks which alphabet the words are checked
// against.
struct Named {
    const char* name;
    // Must stay a reference: the duplicates test recognises a row by comparing this address with
    // that of the WordStorage list, which a copy would never match.
    const List& list;
    std::size_t size;
    bool russian;
};

// Built on the first call, so the references bind while a test runs and not during static
// initialisation, whose order across source files is not fixed.
const std::vector<Named>& AllLists() {
    static const std::vector<Named> lists = {
        {"alphabetRus", WordStorage::alphabetRus, 29, true},
        {"alphabetEng", WordStorage::alphabetEng, 26, false},
        {"spaceRus", WordStorage::spaceRus, 44, true},
        {"spaceEng", WordStorage::spaceEng, 44, false},
        {"natureRus", WordStorage::natureRus, 45, true},
        {"natureEng", WordStorage::natureEng, 45, false},
        {"educationRus", WordStorage::educationRus, 43, true},
        {"educationEng", WordStorage::educationEng, 43, false},
    };
    return lists;
}

// Gives zero-based indexes in ascending order, or an empty vector when the word is absent.
std::vector<std::size_t> PositionsOf(const List& list, const std::string& word) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == word) at.push_back(i);
    }
    return at;
}

// Pinning the count and both end words catches a lost, added or moved entry at the edges; a swap
// in the middle would pass here.
TEST(WordStorageLists, SizesAndTheirEnds) {
    for (const Named& n : AllLists()) EXPECT_EQ(n.list.size(), n.size) << n.name;
    EXPECT_EQ(WordStorage::alphabetRus.front(), "а");
    EXPECT_EQ(WordStorage::alphabetRus.back(), "я");
    EXPECT_EQ(WordStorage::spaceRus.front(), "ракета");
    EXPECT_EQ(WordStorage::spaceRus.back(), "буран");
    EXPECT_EQ(WordStorage::spaceEng.front(), "rocket");
    EXPECT_EQ(WordStorage::spaceEng.back(), "blizzard");
    EXPECT_EQ(WordStorage::natureRus.front(), "природа");
    EXPECT_EQ(WordStorage::natureRus.back(), "отдых");
    EXPECT_EQ(WordStorage::natureEng.front(), "nature");
    EXPECT_EQ(WordStorage::natureEng.back(), "rest");
    EXPECT_EQ(WordStorage::educationRus.front(), "физика");
    EXPECT_EQ(WordStorage::educationRus.back(), "теоретик");
    EXPECT_EQ(WordStorage::educationEng.front(), "physics");
    EXPECT_EQ(WordStorage::educationEng.back(), "theorist");
}

TEST(WordStorageLists, DuplicatesAreRealEntries) {
    // The exact indexes matter, so inserting a word ahead of a duplicate fails this test even
    // though the duplicate is still there.
    EXPECT_EQ(PositionsOf(WordStorage::spaceRus, "корабль"), (std::vector<std::size_t>{2, 12}));
    EXPECT_EQ(PositionsOf(WordStorage::spaceEng, "galaxy"), (std::vector<std::size_t>{5, 8}));
    EXPECT_EQ(PositionsOf(WordStorage::spaceEng, "darkness"), (std::vector<std::size_t>{19, 30}));
    EXPECT_EQ(PositionsOf(WordStorage::spaceEng, "rocket").size(), 1u);
    // No other list repeats a word.
    for (const Named& n : AllLists()) {
        const std::set<std::string> distinct(n.list.begin(), n.list.end());
        // A set keeps one copy of each word, so the difference counts the extra copies. For
        // spaceEng, 44 entries with 42 distinct words give 2.
        const std::size_t repeats = n.list.size() - distinct.size();
        const std::size_t expected = &n.list == &WordStorage::spaceRus   ? 1
                                     : &n.list == &WordStorage::spaceEng ? 2
                                                                         : 0;
        EXPECT_EQ(repeats, expected) << n.name;
    }
}

TEST(WordStorageLists, EveryWordCanBeTypedAndTargeted) {
    const std::set<std::string> rusStart(WordStorage::alphabetRus.begin(),
                                         WordStorage::alphabetRus.end());
    const std::set<std::string> engStart(WordStorage::alphabetEng.begin(),
                                         WordStorage::alphabetEng.end());
    // The Russian keyboard offers the starting letters plus the two that never start a word.
    std::set<std::string> rusKeys = rusStart;
    rusKeys.insert("й");
    rusKeys.insert("ь");
    // The list also has 29 entries, so a set of 29 proves that no starting letter is repeated.
    EXPECT_EQ(rusStart.size(), 29u);
    EXPECT_FALSE(rusStart.contains("й"));
    EXPECT_FALSE(rusStart.contains("ь"));
    // With the list size fixed at 26, finding all 26 letters means the alphabet holds nothing
    // else.
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(engStart.contains(std::string(1, c)));

    for (const Named& n : AllLists()) {
        const auto& start = n.russian ? rusStart : engStart;
        // English needs no extra keys, so one set serves both as starting letters and as keys.
        const auto& keys = n.russian ? rusKeys : engStart;
        for (const std::string& word : n.list) {
            SCOPED_TRACE(std::string(n.name) + ": " + word);
            // These two are ASSERTs because the steps below take the first letter and cut by code
            // points, which needs well-formed, non-empty text. A failure ends the whole test.
            ASSERT_TRUE(IsValidUtf8(word));
            ASSERT_FALSE(word.empty());
            EXPECT_TRUE(start.contains(FirstCodePoint(word)));
            // Each round checks the first letter and then drops it, so the text shrinks to empty.
            // The first letter is checked twice: as a start above and as a key here.
            for (std::string rest = word; !rest.empty(); rest = DropCodePoints(rest, 1)) {
                EXPECT_TRUE(keys.contains(FirstCodePoint(rest))) << FirstCodePoint(rest);
            }
        }
    }
    // Russian words do use the two extra letters, so the keyboard really needs them.
    bool hasShortI = false, hasSoftSign = false;
    for (const Named& n : AllLists()) {
        for (const std::string& word : n.list) {
            // A byte search is enough, since in UTF-8 one letter's bytes cannot match inside
            // another's. English lists can be scanned too, without a false hit.
            hasShortI = hasShortI || word.find("й") != std::string::npos;
            hasSoftSign = hasSoftSign || word.find("ь") != std::string::npos;
        }
    }
    EXPECT_TRUE(hasShortI);
    EXPECT_TRUE(hasSoftSign);
}

// The language lives in the global Arg::storage, so it is reset before and after each test to keep
// one test's choice from leaking into the next.
class WordStorageLookup : public testing::Test {
  protected:
    void SetUp() override { Arg::ResetToProcessStart(); }
    void TearDown() override { Arg::ResetToProcessStart(); }
};

TEST_F(WordStorageLookup, TablesListTheThemesInOrder) {
    // The position is the theme number passed to ReturnDictionary: 0 letters, 1 space, 2 nature, 3
    // education.
    const std::vector<const List*> rus = {&WordStorage::alphabetRus, &WordStorage::spaceRus,
                                          &WordStorage::natureRus, &WordStorage::educationRus};
    const std::vector<const List*> eng = {&WordStorage::alphabetEng, &WordStorage::spaceEng,
                                          &WordStorage::natureEng, &WordStorage::educationEng};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(WordStorage::dictionaryArrayRus[i], rus[i]) << i;
        EXPECT_EQ(WordStorage::dictionaryArrayEng[i], eng[i]) << i;
    }
}

TEST_F(WordStorageLookup, RussianOnlyForRusAnyOtherValueIsEnglish) {
    struct Case {
        std::string language;
        bool russian;
    };
    // "RUS" shows that the match is case-sensitive, and the empty string that an unset language
    // falls back to English.
    for (const Case& c : std::vector<Case>{
             {"rus", true}, {"eng", false}, {"fra", false}, {"", false}, {"RUS", false}}) {
        // Set before the lookup, because ReturnDictionary receives only the theme number and takes
        // the language from here.
        Arg::storage.language = c.language;
        const auto& table =
            c.russian ? WordStorage::dictionaryArrayRus : WordStorage::dictionaryArrayEng;
        for (int num = 0; num < 4; ++num) {
            // The shared list itself, not a copy.
            EXPECT_EQ(&WordStorage::ReturnDictionary(num), table[static_cast<std::size_t>(num)])
                << c.language << " " << num;
        }
    }
}

TEST_F(WordStorageLookup, LetterListIsOneLetterTextsOfTheLanguage) {
    Arg::storage.language = "rus";
    // Held by reference across the language switch: it must still name the 29-letter Russian list
    // after the next lookup returns the English one.
    const List& rus = WordStorage::ReturnDictionary(0);
    Arg::storage.language = "eng";
    const List& eng = WordStorage::ReturnDictionary(0);  // the switch applies at once
    EXPECT_EQ(rus.size(), 29u);
    EXPECT_EQ(eng.size(), 26u);
    // Counted in code points because a Cyrillic letter takes two bytes in UTF-8. English letters
    // are one byte each, so the plain size does for them.
    for (const auto& letter : rus) EXPECT_EQ(CodePointCount(letter), 1u) << letter;
    for (const auto& letter : eng) EXPECT_EQ(letter.size(), 1u) << letter;
}

}  // namespace
