// The battle keyboards: every letter the word lists use has a key, each key is bound to
// its letter and to its place on a US layout, and pressing a key types its letter.
#include "content/keyboard_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "words/utf8.hpp"
#include "words/word_storage.hpp"

using namespace platform;

namespace {

// Gathers the letters of all rows into one set, so a letter sitting on two keys counts once and
// the key count checked against this set would come out short.
std::set<std::string> Letters(KeyboardLayout layout) {
    std::set<std::string> out;
    for (const auto& row : KeyboardRows(layout))
        for (const KeyDef& k : row) out.insert(k.letter);
    return out;
}

}  // namespace

// For both layouts, compares the number of distinct letters with the alphabet's size, then looks
// up each letter of the four word lists among the keys.
TEST(KeyboardLayoutTest, EveryLetterOfTheWordListsHasAKey) {
    struct Case {
        KeyboardLayout layout;
        const std::array<const std::vector<std::string>*, 4>* lists;
        std::size_t keys;
    };
    for (const Case& c : {Case{KeyboardLayout::Russian, &WordStorage::dictionaryArrayRus, 33},
                          Case{KeyboardLayout::English, &WordStorage::dictionaryArrayEng, 26}}) {
        const std::set<std::string> keys = Letters(c.layout);
        EXPECT_EQ(keys.size(), c.keys);
        // Words are cut by code point, not by byte, because a Russian letter takes two bytes in
        // UTF-8: "кот" is looked up as "к", "о" and "т".
        for (const auto* list : *c.lists)
            for (const std::string& word : *list)
                for (std::string rest = word; !rest.empty(); rest = DropCodePoints(rest, 1))
                    EXPECT_TRUE(keys.count(FirstCodePoint(rest))) << word;
    }
    // The set above loses the order of the keys, so the first key of the top row is checked on its
    // own.
    EXPECT_EQ(KeyboardRows(KeyboardLayout::Russian).front().front().letter, "й");
    EXPECT_EQ(KeyboardRows(KeyboardLayout::English).front().front().letter, "q");
}

TEST(KeyboardLayoutTest, KeyPositionsAreTheUsLayoutsAndUnique) {
    for (KeyboardLayout layout : {KeyboardLayout::Russian, KeyboardLayout::English}) {
        // Made anew for each layout, since both layouts use the same physical places; a repeat
        // counts as a clash only within one layout.
        std::set<std::string> positions;
        for (const auto& row : KeyboardRows(layout))
            for (const KeyDef& k : row) {
                EXPECT_EQ(k.position.size(), 1u);
                // The second member of insert's result is false when the place was already taken
                // by an earlier key.
                EXPECT_TRUE(positions.insert(k.position).second) << k.position;
                if (layout == KeyboardLayout::English) {
                    EXPECT_EQ(k.position, k.letter);
                }
            }
    }
    // Spot checks of the Russian arrangement.
    std::map<std::string, std::string> at;
    for (const auto& row : KeyboardRows(KeyboardLayout::Russian))
        for (const KeyDef& k : row) at[k.letter] = k.position;
    // A letter without a key would yield an empty string here, and so fail the comparison.
    EXPECT_EQ(at["к"], "r");
    EXPECT_EQ(at["х"], "[");
    EXPECT_EQ(at["ж"], ";");
    EXPECT_EQ(at["ь"], "m");
    EXPECT_EQ(at["ю"], ".");
}

TEST(KeyboardLayoutTest, KeysTypeTheirLetterByLetterOrByPosition) {
    Engine engine{Engine::Options{"", 7, {}}};
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    std::vector<std::string> typed;
    GameObject& board = BuildKeyboard(canvas, KeyboardLayout::Russian,
                                      [&](const std::string& letter) { typed.push_back(letter); });
    EXPECT_EQ(board.name(), "KeyboardRus");
    engine.QueueKey({KeyPress::Kind::Text, "й", ""});
    // No Russian key carries the letter "r", so the third field decides: the key at place "r" is
    // "к", as in the spot checks above.
    engine.QueueKey({KeyPress::Kind::Text, "r", "r"});  // a Latin system layout
    engine.QueueKey({KeyPress::Kind::Text, "x", ""});   // no such key, no known place
    // One frame handles all three queued presses in order, and the unmatched "x" adds nothing to
    // the result.
    engine.Frame(0.02);
    EXPECT_EQ(typed, (std::vector<std::string>{"й", "к"}));
    // A hidden keyboard must not type, so the same "й" that worked before leaves the count at two.
    board.SetActive(false);
    engine.QueueKey({KeyPress::Kind::Text, "й", ""});
    engine.Frame(0.02);
    EXPECT_EQ(typed.size(), 2u);
}
