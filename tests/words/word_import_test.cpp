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

namespace {
// "a\n" `n` times.
std::string OneLetterWords(std::size_t n) {
    // The same word every time, so the text has `n` entries but only one distinct word. A refusal
    // at the entry limit therefore shows that repeats count towards it.
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += "a\n";
    return out;
}

// Taking the array by reference keeps its length: a literal with four bytes written out has N = 5,
// and N - 1 leaves off the closing zero. Zero bytes inside stay, which the UTF-16 cases need;
// building a string from a plain `const char*` would stop at the first one.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// "Космос, ракета\nзвезда Планета\n" in the two Russian code pages.
const std::string kCp1251 = Bytes(
    "\xCA\xEE\xF1\xEC\xEE\xF1\x2C\x20\xF0\xE0\xEA\xE5\xF2\xE0\x0A\xE7\xE2\xE5\xE7\xE4\xE0\x20"
    "\xCF\xEB\xE0\xED\xE5\xF2\xE0\x0A");
// KOI8-R keeps its small letters where CP1251 has its capitals and the other way round, so these
// bytes are Russian letters in either code page. Only the pattern of the letters can tell the two
// apart.
const std::string kKoi8R = Bytes(
    "\xEB\xCF\xD3\xCD\xCF\xD3\x2C\x20\xD2\xC1\xCB\xC5\xD4\xC1\x0A\xDA\xD7\xC5\xDA\xC4\xC1\x20"
    "\xF0\xCC\xC1\xCE\xC5\xD4\xC1\x0A");
}  // namespace

// The third argument of ReadWordFile is the fallback language: "digits only" asks for no language
// and has no letters to guess from, so it comes out as "rus".
TEST(WordImport, EntriesAreSplitFoldedCheckedAndDeduplicated) {
    struct Case {
        const char* name;
        std::string text;
        // Empty means that no language is asked for and it has to be found from the words.
        std::string language;
        // Empty means that the language of the result is not compared.
        std::string wantLanguage;
        std::vector<std::string> words;
        // Line number, counted from 1, and the entry as it stood in the file.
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
        {"over 64 MB",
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
        // The Latin-1 and the too big file are refused as a whole, so there is no language to hold
        // them to.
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
    // The colon belongs to the way an entry is listed, so this fails if an eleventh entry is
    // written out.
    EXPECT_EQ(en.find("line 12:"), std::string::npos);
    EXPECT_NE(en.find("and 2 more"), std::string::npos);
    const std::string ru = DescribeWordFileRead(r, "мой", true);
    EXPECT_NE(ru.find("строка 2"), std::string::npos) << ru;
    EXPECT_NE(ru.find("и ещё 2"), std::string::npos);
    // A refusal does not mention the list's name, here "x"; it gives the reason and the way to
    // convert the file. The comparison is of the whole text, so any change of wording has to be
    // made here too.
    EXPECT_EQ(DescribeWordFileRead(ReadWordFile("caf\xE9", "", "eng"), "x", false),
              "Not imported: the file is not UTF-8 text. Save it as UTF-8 (in a text editor, "
              "or: iconv -f ... -t UTF-8 old.txt > new.txt).");
}

TEST(WordImport, FilesAsPlayersHaveThemAreReadWhateverPiecesTheyComeIn) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        // Whether the text was taken for a hunspell dictionary, which decides if a slash ends the
        // word.
        bool hunspell;
        std::vector<std::string> words;
        std::vector<RejectedEntry> rejected;
    };
    const std::vector<Case> cases = {
        {"UTF-16LE with its mark, CRLF, a character outside the BMP",
         Bytes("\xFF\xFE\x20\x04\x30\x04\x3A\x04\x35\x04\x42\x04\x30\x04\x20\x00\x37\x04\x32\x04"
               "\x35\x04\x37\x04\x34\x04\x30\x04\x0D\x00\x0A\x00\x3A\x04\x3E\x04\x3C\x04\x35\x04"
               "\x42\x04\x30\x04\x20\x00\x3D\xD8\x00\xDE\x0D\x00\x0A\x00"),
         TextEncoding::Utf16Le,
         false,
         {"ракета", "звезда", "комета"},
         {{2, "\xF0\x9F\x98\x80"}}},
        {"UTF-16BE with its mark",
         Bytes("\xFE\xFF\x00\x43\x00\x6F\x00\x6D\x00\x65\x00\x74\x00\x20\x00\x6F\x00\x72\x00\x62"
               "\x00\x69\x00\x74\x00\x0A\x00\x73\x00\x74\x00\x61\x00\x72"),
         TextEncoding::Utf16Be,
         false,
         {"comet", "orbit", "star"},
         {}},
        {"CP1251",
         kCp1251,
         TextEncoding::Cp1251,
         false,
         {"космос", "ракета", "звезда", "планета"},
         {}},
        {"KOI8-R",
         kKoi8R,
         TextEncoding::Koi8R,
         false,
         {"космос", "ракета", "звезда", "планета"},
         {}},
        {"a hunspell dictionary: count line, flags and fields after the word dropped",
         "3\nабажур/LMN\nАбакан/I po:noun\nкот\nа-ля/X\n",
         TextEncoding::Utf8,
         true,
         {"абажур", "абакан", "кот"},
         {{5, "а-ля"}}},
        {"an English list with a count-like line that is not alone",
         "12 apples\nbanana, cherry/pie\n",
         TextEncoding::Utf8,
         false,
         {"apples", "banana"},
         {{1, "12"}, {2, "cherry/pie"}}},
    };
    for (const Case& c : cases) {
        // Whole, and a byte at a time: a character or a first line cut between two pieces
        // reads the same.
        WordFileReader bytewise("", "eng");
        // The view covers only `b`, which is replaced on the next turn, so a character of several
        // bytes can be put together only from what the reader itself has kept.
        for (char b : c.bytes) bytewise.Feed(std::string_view(&b, 1));
        // Both ways of reading go through the same checks. Finish comes after the last byte, since
        // only then is the end of the last entry known.
        for (const WordFileRead& r : {ReadWordFile(c.bytes, "", "eng"), bytewise.Finish()}) {
            EXPECT_EQ(r.problem, WordFileProblem::None) << c.name;
            EXPECT_EQ(r.encoding, c.encoding) << c.name;
            EXPECT_EQ(r.hunspell, c.hunspell) << c.name;
            EXPECT_EQ(r.words, c.words) << c.name;
            EXPECT_EQ(r.rejected, c.rejected) << c.name;
        }
    }
}

TEST(WordImport, TextOfNoCertainEncodingIsRefusedWithHowToConvertIt) {
    struct Case {
        const char* name;
        std::string bytes;
        // The guess offered to the player, which is kept apart from the encoding a file was really
        // read in; the file is refused all the same.
        TextEncoding likely;
        // Only a part of the message, looked up with find, so the text around it may change.
        const char* told;
    };
    // The three CP1251 letters are refused where the 25 letters of kCp1251 are enough to decide.
    // The UTF-16 bytes are all below 0x80 and so would pass as UTF-8; it takes a check of their
    // own to refuse them. The accented literals are cut into pieces because a \x escape takes in
    // every hex digit after it: "\xE9" followed by "e" in one literal would be a single escape.
    // The last case has a clean sample at the start, and the bad byte after it still refuses the
    // file.
    const std::vector<Case> cases = {
        {"three letters of CP1251", Bytes("\xEA\xEE\xF2"), TextEncoding::Cp1251,
         "it may be CP1251, but it has too few Russian letters to be sure. Save it as UTF-8 "
         "(in a text editor, or: iconv -f CP1251 -t UTF-8 old.txt > new.txt)."},
        {"UTF-16 without its mark",
         Bytes("\x63\x00\x6F\x00\x6D\x00\x65\x00\x74\x00\x20\x00\x6F\x00\x72\x00\x62\x00\x69"
               "\x00\x74\x00"),
         TextEncoding::Utf16Le, "the file looks like UTF-16 without a byte order mark."},
        {"Latin-1 accents inside Latin words",
         "na\xEF"
         "ve caf\xE9 cr\xE8"
         "me br\xFB"
         "l\xE9"
         "e",
         TextEncoding::Unknown, "the file is not UTF-8 text. Save it as UTF-8"},
        {"UTF-8 that goes wrong after its first 64 KB",
         std::string(kEncodingSampleBytes, 'a') + " caf\xE9", TextEncoding::Unknown,
         "the file is not UTF-8 text."},
    };
    for (const Case& c : cases) {
        const WordFileRead r = ReadWordFile(c.bytes, "", "eng");
        EXPECT_EQ(r.problem, WordFileProblem::NotUtf8) << c.name;
        EXPECT_EQ(r.likelyEncoding, c.likely) << c.name;
        const std::string told = DescribeWordFileRead(r, "x", false);
        EXPECT_NE(told.find(c.told), std::string::npos) << c.name << ": " << told;
    }
}

TEST(WordImport, MessagesNameWhatTheFileWasReadAs) {
    // The fallback is English, yet the messages below say Russian: the language came from the
    // decoded words.
    const WordFileRead r = ReadWordFile(kKoi8R, "", "eng");
    EXPECT_EQ(DescribeWordFileRead(r, "Космос", false),
              "Imported \"Космос\": 4 words (Russian). The file was read as KOI8-R.");
    EXPECT_EQ(DescribeWordFileRead(r, "Космос", true),
              "Импортирован список «Космос»: слов — 4 (русский). Файл прочитан в кодировке "
              "KOI8-R.");
    // The count line and one flagged word are already enough for the message to speak of a
    // hunspell dictionary.
    EXPECT_NE(DescribeWordFileRead(ReadWordFile("1\nкот/A\n", "", "eng"), "x", true)
                  .find("словарь hunspell"),
              std::string::npos);
}

TEST(WordImport, TheLimitCountsEntriesAndLettersNotBytes) {
    // A dictionary the size of Debian's Russian one: 80,000 lines of two-byte letters and
    // flags, some 1.9 MB.
    const std::string alphabet = "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    // The count line makes this a hunspell dictionary, so "/ABC" is dropped from each word instead
    // of spoiling it.
    std::string dictionary = "80000\n";
    // Each word ends in `i` written in base 32, lowest digit first, with the 32 letters of the
    // alphabet as digits; a letter is two bytes, hence 2 * (n % 32). For i = 33 the digits are 1
    // and 1, which gives "словобб". Different numbers give different words, and 79,999 needs four
    // digits, so the longest word has nine letters.
    for (int i = 0; i < 80'000; ++i) {
        std::string word = "слово";
        for (int n = i; n > 0; n /= 32) word += alphabet.substr(2 * (n % 32), 2);
        dictionary += word + "/ABC\n";
    }
    const WordFileRead big = ReadWordFile(dictionary, "", "eng");
    EXPECT_EQ(big.problem, WordFileProblem::None);
    // No word repeats, so a smaller number here would mean that words were lost or wrongly taken
    // for duplicates.
    EXPECT_EQ(big.words.size(), 80'000u);

    EXPECT_EQ(ReadWordFile(OneLetterWords(kMaxWordFileEntries + 1), "eng", "eng").problem,
              WordFileProblem::TooManyWords);
    // A single entry, so it is the limit on letters that refuses it and not the one on entries.
    const std::string letters(kMaxWordFileLetters + 1, 'a');
    EXPECT_EQ(ReadWordFile(letters, "eng", "eng").problem, WordFileProblem::TooManyWords);
    // One long line is no word, and no trouble.
    const WordFileRead line = ReadWordFile(std::string(kMaxWordFileLetters, 'a'), "eng", "eng");
    // Exactly at the letter limit the file is still read to its end, and it fails only because its
    // one entry is too long to be a word.
    EXPECT_EQ(line.problem, WordFileProblem::NoWords);
    ASSERT_EQ(line.rejected.size(), 1u);
    // Of an overlong entry only the first 31 letters are kept, so a huge line does not end up in
    // the result or the message.
    EXPECT_EQ(line.rejected[0].entry, std::string(31, 'a'));
}

// Gives each test an empty data folder and a cleared log and choice of list. The log and the
// choice are reached through static calls and would otherwise carry over from the test before.
class PlayerListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        // Later tests expect exactly one log line, so lines left by earlier tests have to go
        // first.
        platform::Log::Clear();
        ChosenWordList::Reset();
        fs::create_directories(data());
    }
    std::string data() const { return (dir.path() / "data").string(); }
    // The file goes beside the data folder, not into it, so writing an import's source never shows
    // up in Snapshot.
    std::string File(const std::string& name, const std::string& text) {
        WriteFileText(dir.path() / name, text);
        return (dir.path() / name).string();
    }
    /// Every file under the data folder with its contents.
    std::map<std::string, std::string> Snapshot() const {
        // Keyed by path, so two snapshots compare equal whatever order the folder is walked in.
        // Folders are entered as "<dir>", so an empty folder left behind by a refused import would
        // show as well.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(data()))
            out[e.path().string()] = e.is_regular_file() ? ReadFileText(e.path()) : "<dir>";
        return out;
    }
    // Declared before the engine and so destroyed after it: the folder outlives the engine.
    ScratchDir dir;
    platform::Engine engine{platform::Engine::Options{}};  // the choice lives in its session
};

TEST_F(PlayerListsTest, RefusedImportsLeaveTheDataFolderAsItWas) {
    // No name is given, so the list is called after its file: "space". The refusal of "again.txt"
    // below relies on that name being taken.
    const auto good =
        player_word_lists::Import(data(), File("space.txt", "comet orbit"), "", "", "eng");
    ASSERT_EQ(good.read.problem, WordFileProblem::None);
    // Taken after one good import, so the comparison also shows that a refusal leaves an existing
    // list alone.
    const auto before = Snapshot();
    struct Refused {
        std::string path, name;
        WordFileProblem problem;
    };
    // Each row fails for one reason. The four bad names come with a file that would import well,
    // so only the name can be the cause: a path separator of either kind, or a dot at the start.
    const std::vector<Refused> refused = {
        {File("many.txt", OneLetterWords(kMaxWordFileEntries + 1)), "many",
         WordFileProblem::TooManyWords},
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
    // Put straight into the folder under a name shaped like that of a stored list, so that All
    // does try to read it.
    WriteFileText(fs::path(player_word_lists::FolderOf(data())) / "junk-00000000.json",
                  "{not json");
    const std::vector<PlayerWordList> all = player_word_lists::All(data());
    ASSERT_EQ(all.size(), 2u);  // the unreadable file is skipped
    // "bugs" was imported second but comes first, so the order is not that of importing.
    EXPECT_EQ(all[0].name, "bugs");
    EXPECT_EQ(all[1].name, "Звери");
    // Neither the caller nor the fallback "eng" said Russian; the language was found from the one
    // word "кот" and stored with the list.
    EXPECT_EQ(all[1].language, "rus");
    EXPECT_EQ(all[1].words, std::vector<std::string>{"кот"});
    for (const PlayerWordList& l : all) {
        // The id follows from the name alone. It is used as a file name with ".json" added, so it
        // must hold neither a dot nor a slash.
        EXPECT_EQ(l.id, player_word_lists::IdOf(l.name));
        EXPECT_TRUE(
            std::all_of(l.id.begin(), l.id.end(), [](char c) { return c != '.' && c != '/'; }));
    }
    EXPECT_TRUE(player_word_lists::Delete(data(), all[0].id));
    EXPECT_EQ(player_word_lists::All(data()).size(), 1u);
    // Not the id of a list, so nothing is deleted and the answer is false.
    EXPECT_FALSE(player_word_lists::Delete(data(), "../save"));
}

TEST_F(PlayerListsTest, AChosenListThatVanishesFallsBackWithOneLogLine) {
    const auto r =
        player_word_lists::Import(data(), File("w.txt", "comet orbit"), "mine", "", "eng");
    platform::Prefs prefs(data());
    ChosenWordList::UseStore(&prefs);
    // Choose comes after UseStore, so the choice is written to `prefs`; the Reset that follows
    // drops what is in memory and leaves only the stored id to go by.
    ChosenWordList::Choose(r.id);
    ChosenWordList::Reset();  // a new process reads the choice back
    ChosenWordList::UseStore(&prefs);
    ASSERT_NE(ChosenWordList::Words("eng"), nullptr);
    EXPECT_EQ(*ChosenWordList::Words("eng"), (std::vector<std::string>{"comet", "orbit"}));
    EXPECT_EQ(ChosenWordList::Words("rus"), nullptr);  // not a list of that language
    EXPECT_EQ(prefs.GetString("save"), "");            // the save record is not touched
    player_word_lists::Delete(data(), r.id);
    // A new battle starts with this call, and it is here that the missing file has to be noticed.
    ChosenWordList::Recheck();
    EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);
    // Asked a second time on purpose: the fallback must not write another log line, which the
    // count at the end checks.
    EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);
    // The list is gone for good, so the choice itself is cleared, unlike that of a list which
    // merely cannot be read.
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
    // Kept so that the damaged file can be put back word for word.
    const std::string listText = ReadFileText(listFile);
    // `make` brings the fault about and `undo` takes it away again, so that the next fault starts
    // from a healthy list.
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
        // The Prefs of the previous turn no longer exists, so the choice is reset before anything
        // else is asked of it.
        ChosenWordList::Reset();
        platform::Log::Clear();
        platform::Prefs prefs(data());  // a new session's store, with no notices raised
        ChosenWordList::UseStore(&prefs);
        ChosenWordList::Choose(r.id);
        // The fault comes after Choose, so the list was readable when it was chosen.
        f.make();
        EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);  // the built-in list is played
        ChosenWordList::Recheck();                         // a new battle of the session
        EXPECT_EQ(ChosenWordList::Words("eng"), nullptr);
        // Undone before the checks, so a failing disk is not left in place for whatever reads
        // files next.
        f.undo();
        EXPECT_EQ(ChosenWordList::id(), r.id);
        // Two requests for words and a Recheck in between still make one line.
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
        EXPECT_TRUE(prefs.notices().Raised(platform::Notice::WordListUnreadable));
        // AnyRaised leaves out the notice about the word list, which Raised has just reported.
        EXPECT_FALSE(prefs.notices().AnyRaised());  // progress itself is saved

        ChosenWordList::Reset();  // the next session finds the list again
        ChosenWordList::UseStore(&prefs);
        ASSERT_NE(ChosenWordList::Words("eng"), nullptr);
        EXPECT_EQ(ChosenWordList::Words("eng")->size(), 2u);
    }
}

TEST_F(PlayerListsTest, StoredListsOfAnySizeOrShapeAreReadOrSkippedNeverThrown) {
    // A big dictionary's list file is far over the 1 MB of a stored setting, and comes back.
    std::string big;
    const std::string alphabet = "абвгдежзийклмнопрстуфхцчшщъыьэюя";
    // The same base-32 endings as in the limit test, here on a stem of 12 letters. A word is at
    // least 24 bytes, so 60,000 of them make 1.44 million bytes or more, past the 1,048,576
    // checked below, and at most 16 letters long.
    for (int i = 0; i < 60'000; ++i) {
        std::string word = "здравствуйте";
        for (int n = i; n > 0; n /= 32) word += alphabet.substr(2 * (n % 32), 2);
        big += word + "\n";
    }
    const auto imported = player_word_lists::Import(data(), File("big.txt", big), "", "", "eng");
    ASSERT_EQ(imported.read.problem, WordFileProblem::None);
    // Guards the test itself: with a smaller file, loading it back would prove nothing about the
    // size limit.
    ASSERT_GT(
        fs::file_size(fs::path(player_word_lists::FolderOf(data())) / (imported.id + ".json")),
        1024u * 1024u);
    const auto back = player_word_lists::Load(data(), imported.id);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->words.size(), 60'000u);

    // Most rows change one thing in an otherwise good list: a field of the wrong type, a version
    // too large for its number type, a Russian word in an English list, no words at all. The name
    // with the byte \xFF is written as an ordinary literal because a raw one would keep the
    // backslash as text. The 10,000 nested brackets try the depth a parser can take.
    const std::vector<std::string> hostile = {
        R"({"version":"1","name":"x","language":"eng","words":["a"]})",
        R"({"version":null,"name":"x","language":"eng","words":["a"]})",
        R"({"version":1e400,"name":"x","language":"eng","words":["a"]})",
        R"({"version":18446744073709551615,"name":"x","language":"eng","words":["a"]})",
        R"({"version":1,"name":["x"],"language":"eng","words":["a"]})",
        R"({"version":1,"name":"x","language":7,"words":["a"]})",
        R"({"version":1,"name":"x","language":"eng","words":{"a":1}})",
        R"({"version":1,"name":"x","language":"eng","words":[null]})",
        R"({"version":1,"name":"x","language":"eng","words":["кот"]})",
        R"({"version":1,"name":"x","language":"eng","words":[]})",
        "{\"version\":1,\"name\":\"\xFF\",\"language\":\"eng\",\"words\":[\"a\"]}",
        std::string(10'000, '[') + std::string(10'000, ']'),
        "[]",
        "null",
    };
    // An exception would fail the test as well, so each text has to come back as an empty result.
    for (const std::string& text : hostile)
        EXPECT_FALSE(player_word_lists::ParseList("x-00000000", text).has_value()) << text;
    // The same list with nothing wrong in it is accepted, so the refusals above are due to what
    // was changed and not to the common shape or the id.
    EXPECT_TRUE(player_word_lists::ParseList(
                    "x-00000000", R"({"version":1,"name":"x","language":"eng","words":["a"]})")
                    .has_value());
}
