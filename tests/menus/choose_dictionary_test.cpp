// The word-list buttons: the saved choice marked on opening, a new choice marked at once
// and the other marks gone within one physics step.
#include "menus/choose_dictionary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/word_drop.hpp"
#include "menu_fixture.hpp"
#include "words/chosen_word_list.hpp"
#include "words/player_word_lists.hpp"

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

// The player's own lists: a dropped file shows as a row after the built-in lists; choosing
// it takes the mark from the built-in list, and deleting asks once more.
class PlayerListChoice : public DictionaryChoice {
protected:
    int Rows() {
        int n = 0;
        for (platform::GameObject* o : engine->Objects())
            n += o->name() == "PlayerList" && !o->isDestroyed() && o->activeInHierarchy();
        return n;
    }
};

TEST_F(PlayerListChoice, ADroppedFileBecomesARowToChooseAndToDelete) {
    Arg::storage.language = "eng";
    OpenMenu();
    Tap("WordsTabButton");
    EXPECT_EQ(Rows(), 0);
    WriteFileText(dir.path() / "mine.txt", "comet, orbit\n42\n");
    const std::string message = ImportDroppedFile(*engine, (dir.path() / "mine.txt").string());
    EXPECT_NE(message.find("Imported \"mine\": 2 words"), std::string::npos) << message;
    EXPECT_NE(message.find("line 2: \"42\""), std::string::npos) << message;
    Frame();
    // A second drop replaces the outcome shown, and the list it brought stays.
    ImportDroppedFile(*engine, (dir.path() / "missing.txt").string());
    Frame();
    int shown = 0;
    for (platform::GameObject* o : engine->Objects())
        shown += o->name() == "ImportMessage" && !o->isDestroyed();
    EXPECT_EQ(shown, 1);
    Tap("ImportMessageOk");
    Frame();
    EXPECT_EQ(engine->Find("ImportMessage"), nullptr);
    ASSERT_EQ(Rows(), 1);
    Tap("PlayerList");
    Frame();
    EXPECT_EQ(ChosenWordList::id(), player_word_lists::IdOf("mine"));
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Child("PlayerList", "Mark").activeSelf());

    Tap("DeleteList");
    Frame();
    EXPECT_EQ(player_word_lists::All(dir.str()).size(), 1u);  // asked first
    Tap("DeleteList");
    Frame();
    EXPECT_TRUE(player_word_lists::All(dir.str()).empty());
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(ChosenWordList::id(), "");
    Frame();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(PlayerListChoice, AFileDroppedOntoTheWindowIsReadOverTheFramesThatFollow) {
    Arg::storage.language = "eng";
    InstallWordDrop(*engine);
    OpenMenu();
    Tap("WordsTabButton");
    // Several pieces' worth of words, so that the import cannot be over at the drop.
    std::string text;
    for (int i = 0; i < 100'000; ++i) text += i % 2 ? "comet\n" : "orbit\n";
    WriteFileText(dir.path() / "big.txt", text);
    WriteFileText(dir.path() / "small.txt", "star\n");
    engine->onFileDropped((dir.path() / "big.txt").string());
    engine->onFileDropped((dir.path() / "small.txt").string());
    EXPECT_TRUE(player_word_lists::All(dir.str()).empty());  // nothing read at the drop
    Frame();
    const Label* told = Obj("ImportMessage").GetComponentInChildren<Label>();
    ASSERT_NE(told, nullptr);
    EXPECT_NE(told->text.find("Importing \"big\""), std::string::npos) << told->text;
    int frames = 1;
    while (player_word_lists::All(dir.str()).size() < 2 && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(player_word_lists::All(dir.str()).size(), 2u);  // one after the other
    Frame();
    EXPECT_NE(Obj("ImportMessage")
                  .GetComponentInChildren<Label>()
                  ->text.find("Imported \"small\": 1 word"),
              std::string::npos);
    EXPECT_EQ(Rows(), 2);
}
