// The storage notice: a save that cannot be read is told on screen once, in the player's
// language, and the menu's own saves then leave the stored file as it was.
#include "content/storage_notice.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menu_fixture.hpp"
#include "platform/durable_file.hpp"
#include "platform/notices.hpp"
#include "platform/store_test.hpp"

namespace {

// Drives the real menu to check how a save that cannot be used is reported on screen. A test
// stores a save or raises a notice, loads the game where a save is involved, opens the menu and
// reads the banner through the fixture's helpers. Loading or raising comes before OpenMenu, since
// the banner tells of what has already happened. The file-read hook is shared by the whole
// process, so TearDown clears it for the tests that follow.
class StorageNoticeScreen : public MenuFixture {
protected:
    void TearDown() override {
        platform::SetFileReadForTesting(nullptr, nullptr);
        MenuFixture::TearDown();
    }
    bool BannerShown() {
        // Find gives null for a hidden object as well as an absent one, so both count as not
        // shown.
        platform::GameObject* canvas = engine->Find("StorageNoticeCanvas");
        return canvas != nullptr && canvas->activeInHierarchy();
    }
    std::string BannerText() {
        // The label sits on the banner's first child, which is indexed unchecked: assert
        // BannerShown before calling this.
        return Child("StorageNoticeCanvas", "Banner")
            .transform()
            .children()[0]
            ->gameObject()
            .GetComponent<platform::Label>()
            ->text;
    }
};

TEST_F(StorageNoticeScreen, UnreadableSaveIsToldOnceAndNotWrittenOver) {
    Arg::save progress;
    progress.coins = 5000;
    progress.language = "eng";
    WriteFileText(engine->prefs().PathOf("save"), SaveRecordToJson(progress));
    const std::string stored = ReadFileText(engine->prefs().PathOf("save"));
    // Only the load meets the failing open. The file itself stays valid, so this tests a failed
    // read, not bad content.
    platform::SetFileReadForTesting(OpenFailingWithEio, nullptr);
    Arg::LoadTheGame();  // what the start-up scene's holder does
    platform::SetFileReadForTesting(nullptr, nullptr);

    OpenMenu();
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(BannerText(),
              StorageNotice::TextOf(platform::Notice::ProgressNotSaved, Language::Russian(),
                                    engine->notices()));  // the defaults' language
    // The cast drops any fraction of a frame; the two extra frames make up for it and leave one to
    // spare.
    Frame(static_cast<int>(StorageNotice::kSeconds / kStep) + 2);
    EXPECT_FALSE(BannerShown());

    Tap("SettingsTabButton");
    Tap("Sounds");  // saves
    EXPECT_EQ(ReadFileText(engine->prefs().PathOf("save")), stored);
    OpenMenu();
    Frame(3);
    EXPECT_FALSE(BannerShown());  // once per session
}

TEST_F(StorageNoticeScreen, EverySaveThatCannotBeUsedWholeIsToldWithWhereItsCopyIs) {
    const std::string folder = engine->prefs().dataDir() + "/prefs";
    const std::vector<std::pair<const char*, std::function<void()>>> saves = {
        {"not JSON", [&] { WriteFileText(engine->prefs().PathOf("save"), "{\"coins\": 50"); }},
        {"not an object", [&] { WriteFileText(engine->prefs().PathOf("save"), "[50]"); }},
        {"over 1 MB",
         [&] {
             // One byte over the limit, so the size is what counts here.
             WriteFileText(engine->prefs().PathOf("save"),
                           std::string(platform::kMaxStoredText + 1, ' '));
         }},
        {"a key the game never writes",
         [&] { WriteFileText(engine->prefs().PathOf("save"), R"({"Coins":104})"); }},
    };
    for (const auto& [kind, write] : saves) {
        SCOPED_TRACE(kind);
        // The writers capture by reference, so they ask the engine created here for the path.
        StartEngine();  // a new session, with no notices raised
        write();
        Arg::LoadTheGame();
        OpenMenu();
        ASSERT_TRUE(BannerShown());
        const auto copies = engine->notices().KeptAside();
        ASSERT_EQ(copies.size(), 1u);
        // rfind from position 0 can match only at the start, which makes this a prefix check.
        EXPECT_EQ(copies[0].rfind(folder, 0), 0u) << copies[0];
        EXPECT_TRUE(std::filesystem::exists(copies[0]));
        EXPECT_NE(BannerText().find(copies[0]), std::string::npos) << BannerText();
        Frame(static_cast<int>(StorageNotice::kSeconds / kStep) + 2);
        std::filesystem::remove(engine->prefs().PathOf("save"));
    }
}

TEST_F(StorageNoticeScreen, EachNoticeIsShownInThePlayersLanguage) {
    Arg::storage.language = "eng";
    engine->notices().Raise(platform::Notice::SaveFailed);
    OpenMenu();
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(BannerText(), "Progress could not be saved. Check the free space on the disk.");
    // If both languages gave the same text, comparing a banner with TextOf would prove nothing
    // about the language.
    EXPECT_NE(StorageNotice::TextOf(platform::Notice::ProgressNotSaved, Language::Russian(),
                                    engine->notices()),
              StorageNotice::TextOf(platform::Notice::ProgressNotSaved, Language::English(),
                                    engine->notices()));
}

}  // namespace
