// Start-up: the save is loaded before the start-up routine, the music starts with the
// saved mute settings, the player is signed in, and the menu comes 4 s later; a level
// button starts a fresh battle with its own parameters.
#include <gtest/gtest.h>

#include "audio/sound_manager.hpp"
#include "content/scenes.hpp"
#include "menus/level_loader.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        BackToProcessStart();
        Log::SetEcho(false);
    }
    void TearDown() override { BackToProcessStart(); }
    std::unique_ptr<Engine> MakeEngine() {
        auto e = std::make_unique<Engine>(Engine::Options{dir.str(), 5, {KEYSTRIKE_BUILD_DIR}});
        e->RegisterScene(scenes::kStartup, scenes::BuildStartup);
        e->RegisterScene(scenes::kMenu, [](Engine& en) { en.CreateObject("MenuMarker"); });
        e->RegisterScene(scenes::kMainScene, [](Engine& en) { en.CreateObject("BattleMarker"); });
        e->LoadScene(scenes::kStartup);
        return e;
    }
    static void Run(Engine& e, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e.Frame(1.0 / 60);
    }
    ScratchDir dir;
};

}  // namespace

TEST_F(StartupTest, FirstStartPlaysMusicSignsInAndOpensTheMenuAfterFourSeconds) {
    auto engine = MakeEngine();
    Run(*engine, 0.5);
    AudioPlayer* music = SoundManager::current.get();
    ASSERT_NE(music, nullptr) << "mus1 is generated into the build folder";
    EXPECT_EQ(music->clip->name, "mus1");
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->mute());
    EXPECT_FALSE(SoundManager::muteSound);
    EXPECT_TRUE(engine->services().activated);
    EXPECT_TRUE(engine->services().signedIn);
    Run(*engine, 3.4);
    EXPECT_EQ(engine->sceneName(), scenes::kStartup);
    Run(*engine, 0.2);
    EXPECT_EQ(engine->sceneName(), scenes::kMenu);
    // The sound manager and its music live on in the menu.
    EXPECT_EQ(SoundManager::current.get(), music);
    EXPECT_NE(engine->Find("SoundManager"), nullptr);
}

// The player need not wait for the title: a tap or a key opens the menu at once, with the
// music and sign-in started all the same, even in the very first frame. A lost focus is no
// key.
TEST_F(StartupTest, TapOrKeySkipsTheTitle) {
    using Kind = KeyPress::Kind;
    struct Case {
        const char* what;
        bool tap;
        Kind key;
        double after;
        bool skips;
    };
    for (const Case& c : {Case{"tap", true, Kind::Text, 1.0, true},
                          Case{"tap at once", true, Kind::Text, 0.0, true},
                          Case{"letter", false, Kind::Text, 1.0, true},
                          Case{"escape", false, Kind::Escape, 0.5, true},
                          Case{"key in the first frames", false, Kind::Other, 0.05, true},
                          Case{"focus lost", false, Kind::FocusLost, 1.0, false}}) {
        SCOPED_TRACE(c.what);
        BackToProcessStart();
        auto engine = MakeEngine();
        Run(*engine, c.after);
        if (c.tap) {
            engine->QueuePointer(Engine::PointerPhase::Down, {300, 1500});
            engine->QueuePointer(Engine::PointerPhase::Up, {300, 1500});
        } else {
            engine->QueueKey({c.key, c.key == Kind::Text ? "a" : "", ""});
        }
        Run(*engine, 0.05);
        EXPECT_EQ(engine->sceneName(), c.skips ? scenes::kMenu : scenes::kStartup);
        EXPECT_NE(SoundManager::current.get(), nullptr);
        EXPECT_TRUE(engine->services().signedIn);
        Run(*engine, 4);
        EXPECT_EQ(engine->sceneName(), scenes::kMenu);
    }
}

TEST_F(StartupTest, SavedSettingsAreLoadedBeforeTheStartupRoutine) {
    {
        Prefs prefs(dir.str());
        Arg::storage.music = false;
        Arg::storage.sounds = false;
        Arg::prefs = &prefs;
        Arg::SaveTheGame();
        Arg::ResetToProcessStart();
    }
    auto engine = MakeEngine();
    Run(*engine, 0.5);
    EXPECT_FALSE(Arg::storage.music);
    AudioPlayer* music = SoundManager::current.get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->mute());  // still started, muted, so switching it on is immediate
    EXPECT_TRUE(SoundManager::muteSound);
}

TEST_F(StartupTest, LevelButtonsStartAFreshBattleWithTheirOwnParameters) {
    auto engine = MakeEngine();
    Run(*engine, 0.1);
    Arg::battle.health = 0;
    Arg::battle.coinLevel = 4;
    Arg::battle.coinsInLevel = 77;
    Arg::battle.hitsRow = 9;
    auto& loader = engine->CreateObject("Level 3").AddComponent<LevelLoader>();
    loader.start.waveNum = 2;
    loader.start.wordshipCount = 7;
    loader.start.wordshipSpeed = 0.9f;
    loader.LoadLevel();
    EXPECT_EQ(Arg::battle.health, 3);
    EXPECT_EQ(Arg::battle.coinLevel, 1);
    EXPECT_EQ(Arg::battle.coinsInLevel, 0);
    EXPECT_EQ(Arg::battle.hitsRow, 9);  // the streak carries over
    EXPECT_EQ(Arg::battle.waveNum, 2);
    EXPECT_EQ(Arg::battle.wordshipCount, 7);
    EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeed, 0.9f);
    Run(*engine, 0.05);
    EXPECT_EQ(engine->sceneName(), scenes::kMainScene);
}
