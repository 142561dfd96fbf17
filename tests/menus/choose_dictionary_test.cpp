// The word-list buttons: the saved choice marked on opening, a new choice marked at once
// and the other marks gone within one physics step.
#include "menus/choose_dictionary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.hpp"

using namespace platform;

namespace {

class DictionaryChoice : public MenuFixture {
protected:
    /// Which of the four marks are shown.
    std::vector<bool> Marks() {
        std::vector<bool> shown;
        for (int i = 0; i < 4; ++i)
            shown.push_back(Child("List" + std::to_string(i), "Mark").activeSelf());
        return shown;
    }
};

TEST_F(DictionaryChoice, TheSavedListIsMarkedWhenTheMenuOpens) {
    Arg::storage.indexOfDictionary = 3;
    OpenMenu();
    Tap("WordsTabButton");
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(DictionaryChoice, ChoosingMarksAtOnceAndClearsTheOthersWithinOneStep) {
    OpenMenu();
    Tap("WordsTabButton");
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));

    Obj("List2").GetComponent<Button>()->Press();
    EXPECT_EQ(Arg::storage.indexOfDictionary, 2);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->indexOfDictionary, 2);
    EXPECT_TRUE(Marks()[2]);  // at once, before any step
    Frame();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false}));

    // Through a finger too, and the physics-step rule never shows a mark again.
    Tap("List0");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
    Frame(3);
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false, false}));
    Frame(4);
    EXPECT_EQ(Count("Кнопка"), 3u);  // the words tab and two choices
}

}  // namespace
