// A stored setting with a value of the wrong type (a version that is text, a null) is no
// reason to stop: a whole run plays on, sets the text aside and keeps the player's choice
// of list when only the list's file is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/endless_run.hpp"
#include "app/game_run.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "state/process_start.hpp"

namespace fs = std::filesystem;

TEST(StoredSettingsRun, ARunPlaysOnOverStoredTextsOfTheWrongTypes) {
    platform::Log::SetEcho(false);
    struct Case {
        const char* what;
        const char* file;  ///< under the data folder
        const char* text;
        const char* wordlist;   ///< prefs/wordlist, when the case needs one
        const char* keptAside;  ///< the prefs key whose one copy must be kept aside, if any
    };
    const Case cases[] = {
        {"a chosen list whose version is text", "prefs/wordlist",
         "{\"version\":\"1\",\"list\":\"x\"}", nullptr, "wordlist"},
        {"a practice switch whose version is null", "prefs/practice",
         "{\"version\":null,\"weakLetters\":true}", nullptr, "practice"},
        {"a list file whose version is text", "words/mine-0a0b0c0d.json",
         "{\"version\":\"1\",\"name\":\"mine\",\"language\":\"rus\",\"words\":[\"кот\"]}",
         "{\"version\":1,\"list\":\"mine-0a0b0c0d\"}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackToProcessStart();
        ScratchDir dir;
        fs::create_directories(dir.path() / "prefs");
        fs::create_directories(dir.path() / "words");
        WriteFileText(dir.path() / c.file, c.text);
        if (c.wordlist) WriteFileText(dir.path() / "prefs/wordlist", c.wordlist);
        AppOptions o = EndlessRunOptions(11, 40, dir.str());
        o.endless = false;
        std::string error;
        auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
        ASSERT_TRUE(run) << error;
        while (run->Step()) {
        }
        EXPECT_EQ(run->Finish(), 0);
        run.reset();
        if (c.keptAside) {
            EXPECT_EQ(ReadFileText(OnlyAsideCopy(dir.path() / "prefs", c.keptAside)), c.text);
        }
        if (c.wordlist) {  // the choice stays for a session that can read the list
            EXPECT_EQ(ReadFileText(dir.path() / "prefs/wordlist"), c.wordlist);
        }
    }
    BackToProcessStart();
    platform::Log::SetEcho(true);
}
