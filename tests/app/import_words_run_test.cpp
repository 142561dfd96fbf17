// The command-line import answers in the player's language: the one of the game saved in
// the data folder, or before any save the terminal's.
#include <gtest/gtest.h>

#include <string>

#include "app/import_words.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "run_game.hpp"
#include "state/save_json.hpp"

namespace {

// Runs the real program's import on a file it must refuse, once per pairing of terminal settings
// and saved language, and compares the start of stderr with the sentence expected in that
// language.
TEST(ImportWordsCommand, AnswersInTheSavedGamesLanguageElseTheTerminals) {
    ScratchDir dir;
    // In Latin-1 each accented letter is one byte; here a space or a plain letter follows it, so
    // neither forms a valid UTF-8 sequence.
    WriteFileText(dir.path() / "latin1.txt", "caf\xE9 na\xEFve\n");
    const std::string data = (dir.path() / "data").string();
    const std::string import =
        "--import-words " + (dir.path() / "latin1.txt").string() + " --data-dir " + data;
    struct Case {
        const char* env;
        const char* saved;  // the save's language; none when empty
        const char* answer;
    };
    // LC_ALL outranks LANG, so the second row expects English despite the Russian LANG. The last
    // two rows set the save against the terminal, and the save wins.
    const Case cases[] = {
        {"LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8", "",
         "Не импортировано: файл не в кодировке UTF-8."},
        {"LC_ALL=C LANG=ru_RU.UTF-8", "", "Not imported: the file is not UTF-8 text."},
        {"LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8", "eng",
         "Not imported: the file is not UTF-8 text."},
        {"LC_ALL=C", "rus", "Не импортировано: файл не в кодировке UTF-8."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.env) + " / " + c.saved);
        platform::Prefs prefs(data);
        // All rows share one data folder, so a save left by an earlier row would decide the
        // language.
        prefs.Remove("save");
        if (*c.saved != '\0') {
            Arg::save record;
            record.language = c.saved;
            ASSERT_TRUE(prefs.Set("save", SaveRecordToJson(record)));
        }
        const Ran ran = RunGame(import, c.env);
        EXPECT_EQ(ran.exitCode, 1);
        EXPECT_EQ(ran.err.rfind(c.answer, 0), 0u) << ran.err;
    }
}

}  // namespace
