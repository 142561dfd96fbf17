// Importing the player's own word lists: what a file's entries become, the refusals, the
// files in the data folder, and the choice of a list that may vanish.
#include "words/word_import.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/durable_file.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "words/chosen_word_list.hpp"
#include "words/player_word_lists.hpp"

namespace fs = std::filesystem;

TEST(WordImport, EntriesAreSplitFoldedCheckedAndDeduplicated) {
    struct Case {
        const char* name;
        std::string text;
        std::string language;
        std::string wantLanguage;
        std::vector<std::string> words;
        std::vector<RejectedEntry> rejected;
        int duplicates;
        WordFileProblem problem;
    };
    const std::vector<Case> cases = {
        {"three good, a duplicate, two bad lines",
         "Космос, ракета\nкосмос;123\nзвезда\nabc",
         "rus",
         "rus",
         {"космос", "ракета", "звезда"},
         {{2, "123"}, {4, "abc"}},
         1,
         WordFileProblem::None},
        {"byte order mark, tabs, Ё folded",
         "\xEF\xBB\xBF"
         "ЁЖИК\tёлка",
         "",
         "rus",
         {"ёжик", "ёлка"},
         {},
         0,
         WordFileProblem::None},
        {"language guessed from the words",
         "Rocket comet кот",
         "",
         "eng",
         {"rocket", "comet"},
         {{1, "кот"}},
         0,
         WordFileProblem::None},
        {"mixed letters and lengths",
         "a-b 25letterswordsarelongs ok x",
         "eng",
         "eng",
         {"ok", "x"},
         {{1, "a-b"}, {1, "25letterswordsarelongs"}},
         0,
         WordFileProblem::None},
        {"24 letters are still a word",
         std::string(24, 'q'),
         "eng",
         "eng",
         {std::string(24, 'q')},
         {},
         0,
         WordFileProblem::None},
        {"25 are not",
         std::string(25, 'q'),
         "eng",
         "eng",
         {},
         {{1, std::string(25, 'q')}},
         0,
         WordFileProblem::NoWords},
        {"digits only",
         "123 456\n789",
         "",
         "rus",
         {},
         {{1, "123"}, {1, "456"}, {2, "789"}},
         0,
         WordFileProblem::NoWords},
        {"Latin-1 bytes", "caf\xE9 na\xEFve", "", "", {}, {}, 0, WordFileProblem::NotUtf8},
        {"empty file", "", "eng", "eng", {}, {}, 0, WordFileProblem::NoWords},
        {"over 2 MB",
         std::string(kMaxWordFileBytes + 1, 'a'),
         "eng",
         "",
         {},
         {},
         0,
         WordFileProblem::TooBig},
    };
    for (const Case& c : cases) {
        const WordFileRead r = ReadWordFile(c.text, c.language, "rus");
        EXPECT_EQ(r.problem, c.problem) << c.name;
        EXPECT_EQ(r.words, c.words) << c.name;
        EXPECT_EQ(r.rejected, c.rejected) << c.name;
        EXPECT_EQ(r.duplicates, c.duplicates) << c.name;
        if (!c.wantLanguage.empty()) {
            EXPECT_EQ(r.language, c.wantLanguage) << c.name;
        }
    }
}

TEST(WordImport, MessageNamesTheFirstTenRejectedLinesThenCounts) {
    std::string text = "good\n";
    for (int i = 0; i < 12; ++i) text += "7\n";
    const WordFileRead r = ReadWordFile(text, "eng", "eng");
    const std::string en = DescribeWordFileRead(r, "mine", false);
    EXPECT_NE(en.find("Imported \"mine\": 1 word (English)."), std::string::npos) << en;
    EXPECT_NE(en.find("line 2: \"7\""), std::string::npos);
    EXPECT_NE(en.find("line 11: \"7\""), std::string::npos);
    EXPECT_EQ(en.find("line 12:"), std::string::npos);
    EXPECT_NE(en.find("and 2 more"), std::string::npos);
    const std::string ru = DescribeWordFileRead(r, "мой", true);
    EXPECT_NE(ru.find("строка 2"), std::string::npos) << ru;
    EXPECT_NE(ru.find("и ещё 2"), std::string::npos);
    EXPECT_EQ(DescribeWordFileRead(ReadWordFile("\xE9", "", "eng"), "x", false),
              "Not imported: the file is not UTF-8 text.");
}

class PlayerListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        ChosenWordList::Reset();
        fs::create_directories(data());
    }
    std::string data() const { return (dir.path() / "data").string(); }
    std::string File(const std::string& name, const std::string& text) {
        WriteFileText(dir.path() / name, text);
        return (dir.path() / name).string();
    }
    /// Every file under the data folder with its contents.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(data()))
            out[e.path().string()] = e.is_regular_file() ? ReadFileText(e.path()) : "<dir>";
        return out;
    }
    ScratchDir dir;
    platform::Engine engine{platform::Engine::Options{}};  // the choice lives in its session
};

TEST_F(PlayerListsTest, RefusedImportsLeaveTheDataFolderAsItWas) {
    const auto good =
        player_word_lists::Import(data(), File("space.txt", "comet orbit"), "", "", "eng");
    ASSERT_EQ(good.read.problem, WordFileProblem::None);
    const auto before = Snapshot();
    struct Refused {
        std::string path, name;
        WordFileProblem problem;
    };
    const std::vector<Refused> refused = {
        {File("big.txt", std::string(2'100'000, 'a')), "big", WordFileProblem::TooBig},
        {File("latin1.txt", "caf\xE9\n"), "latin", WordFileProblem::NotUtf8},
        {File("digits.txt", "1 2 3\n"), "digits", WordFileProblem::NoWords},
        {File("again.txt", "comet"), "space", WordFileProblem::NameTaken},
        {(dir.path() / "missing.txt").string(), "gone", WordFileProblem::CannotRead},
        {File("a.txt", "comet"), "../escape", WordFileProblem::BadName},
        {File("b.txt", "comet"), "..", WordFileProblem::BadName},
        {File("c.txt", "comet"), ".hidden", WordFileProblem::BadName},
        {File("d.txt", "comet"), "sub\\dir", WordFileProblem::BadName},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(player_word_lists::Import(data(), r.path, r.name, "", "eng").read.problem,
                  r.problem)
            << r.name;
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PlayerListsTest, ListsAreKeptByNameAndDeleted) {
    ASSERT_EQ(
        player_word_lists::Import(data(), File("z.txt", "кот"), "Звери", "", "eng").read.problem,
        WordFileProblem::None);
    ASSERT_EQ(
        player_word_lists::Import(data(), File("a.txt", "ant"), "bugs", "eng", "eng").read.problem,
        WordFileProblem::None);
    WriteFileText(fs::path(player_word_lists::FolderOf(data())) / "junk-00000000.json",
                  "{not json");
    const std::vector<PlayerWordList> all = player_word_lists::All(data());
    ASSERT_EQ(all.size(), 2u);  // the unreadable file is skipped
    EXPECT_EQ(all[0].name, "bugs");
    EXPECT_EQ(all[1].name, "Звери");
    EXPECT_EQ(all[1].language, "rus");
    EXPECT_EQ(all[1].words, std::vector<std::string>{"кот"});
    for (const PlayerWordList& l : all) {
        EXPECT_EQ(l.id, player_word_lists::IdOf(l.name));
        EXPECT_TRUE(
            std::all_of(l.id.begin(), l.id.end(), [](char c) { return c != '.' && c != '/'; }));
    }
    EXPECT_TRUE(player_word_lists::Delete(data(), all[0].id));
    EXPECT_EQ(player_word_lists::All(data()).size(), 1u);
    EXPECT_FALSE(player_word_lists::Delete(data(), "../save"));
}

TEST_F(PlayerListsTest, AChosenListThatVanishesFallsBackWithOneLogLine) {
    const auto r =
        player_word_lists::Import(data(), File("w.txt", "comet orbit"), "mine", "", "eng");
    platform::Prefs prefs(data());
    ChosenWordList::UseStore(&prefs);
    ChosenWordList::Choose(r.id);
    ChosenWordList::Reset();  // a new process reads the choice back
    ChosenWordList::UseStore(&prefs);
    ASSERT_NE(ChosenWordList::Words("eng"), nullptr);
    EXPECT_EQ(*ChosenWordList::Words("eng"), (std::vector<std::string>{"comet", "orbit"}));
    EXPECT_EQ(ChosenWordList::Words("rus"), nullptr);  // not a list of that language
    EXPECT_EQ(prefs.GetString("save"), "");            // the save record is not touched
    player_word_lists::Delete(data(), r.id);
    ChosenWordList::Recheck();
    EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);
    EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);
    EXPECT_EQ(ChosenWordList::id(), "");
    EXPECT_EQ(platform::Log::Lines().size(), 1u);
}

// A list file that is there but cannot be read (a failing disk, a damaged text) is not a
// list that has gone: the choice stays, the built-in list is played this session, and the
// player is told once.
TEST_F(PlayerListsTest, AChosenListThatCannotBeReadStaysChosen) {
    const auto r =
        player_word_lists::Import(data(), File("w.txt", "comet orbit"), "mine", "", "eng");
    const std::string listFile =
        (fs::path(player_word_lists::FolderOf(data())) / (r.id + ".json")).string();
    const std::string listText = ReadFileText(listFile);
    struct Fault {
        const char* what;
        std::function<void()> make, undo;
    };
    const std::vector<Fault> faults = {
        {"failing disk", [] { platform::SetFileReadForTesting(OpenFailingWithEio, nullptr); },
         [] { platform::SetFileReadForTesting(nullptr, nullptr); }},
        {"damaged text", [&] { WriteFileText(listFile, "{\"version\": 1, \"words\": ["); },
         [&] { WriteFileText(listFile, listText); }},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        ChosenWordList::Reset();
        platform::Log::Clear();
        platform::Prefs prefs(data());  // a new session's store, with no notices raised
        ChosenWordList::UseStore(&prefs);
        ChosenWordList::Choose(r.id);
        f.make();
        EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);  // the built-in list is played
        ChosenWordList::Recheck();                         // a new battle of the session
        EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);
        f.undo();
        EXPECT_EQ(ChosenWordList::id(), r.id);
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
        EXPECT_TRUE(prefs.notices().Raised(platform::Notice::WordListUnreadable));
        EXPECT_FALSE(prefs.notices().AnyRaised());  // progress itself is saved

        ChosenWordList::Reset();  // the next session finds the list again
        ChosenWordList::UseStore(&prefs);
        ASSERT_NE(ChosenWordList::Words("eng"), nullptr);
        EXPECT_EQ(ChosenWordList::Words("eng")->size(), 2u);
    }
}
