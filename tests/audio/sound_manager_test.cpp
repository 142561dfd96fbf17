// The sound manager: effects on their own short-lived players, music with cross-fade,
// mute flags, and the two log lines.
#include "audio/sound_manager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/wav_writer.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

// Each case gets a fresh engine whose only resource root is a scratch folder with one effect and
// two pieces of music. SoundManager is driven through its static calls, and Run then steps the
// frames in which players start, fade and go.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log lines are in the saved language: the default one, whatever ran before.
        BackToProcessStart();
        Log::SetEcho(false);
        Log::Clear();
        // The lengths matter to the cases: a 0.5 s effect is still playing after Run(0.1) and over
        // after a further Run(0.6).
        WriteSilentWav(dir.path() / "GameSounds/Sounds/Взрыв.wav", 0.5);
        WriteSilentWav(dir.path() / "GameSounds/Music/mus1.wav", 2);
        WriteSilentWav(dir.path() / "GameSounds/Music/mus2.wav", 2);
        engine = std::make_unique<Engine>(Engine::Options{"", 3, {dir.str()}});
        GameObject& obj = engine->CreateObject("SoundManager");
        manager = &obj.AddComponent<SoundManager>();
    }
    // Cases change process-wide state such as muteSound and the saved language, so it is reset
    // afterwards too. The engine is still alive here, as members are destroyed only after
    // TearDown.
    void TearDown() override { BackToProcessStart(); }
    // Rounds to the nearest whole frame at 60 per second: 0.05 s gives 3 frames, 0.1 s gives 6.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine->Frame(1.0 / 60);
    }
    // Objects marked destroyed are left out, so a player counts as gone even if the engine still
    // lists it.
    int CountNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : engine->Objects())
            if (o->name() == name && !o->isDestroyed()) ++n;
        return n;
    }
    // Declared before the engine, so it is destroyed after it and the folder outlasts the engine
    // that reads from it.
    ScratchDir dir;
    std::unique_ptr<Engine> engine;
    // Not owned: the component belongs to its object in the engine.
    SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, EffectsPlayOnTheirOwnPlayersAndGoAfterTheirClip) {
    // Set before the calls, because a player takes mute and volume when it starts.
    SoundManager::muteSound = true;
    SoundManager::soundVolume = 0.5f;
    SoundManager::PlaySound("Взрыв");
    SoundManager::PlaySound("Взрыв");
    Run(0.1);
    EXPECT_EQ(CountNamed("Sound: Взрыв"), 2);
    auto* player = engine->Find("Sound: Взрыв")->GetComponent<AudioPlayer>();
    EXPECT_TRUE(player->mute());
    EXPECT_FLOAT_EQ(player->volume(), 0.5f);
    EXPECT_EQ(&engine->Find("Sound: Взрыв")->transform().parent()->gameObject(), &manager->gameObject());
    ASSERT_EQ(engine->audio().played().size(), 2u);
    EXPECT_EQ(engine->audio().played()[0].group, "Sounds");
    // A sound already playing is not changed by a later mute switch.
    SoundManager::muteSound = false;
    EXPECT_TRUE(player->mute());
    // 0.7 s in all, past the clip's 0.5 s, so both players are gone and `player` must not be used
    // from here on.
    Run(0.6);
    EXPECT_EQ(CountNamed("Sound: Взрыв"), 0);
}

TEST_F(SoundManagerTest, MusicCrossFadesFromThePreviousPiece) {
    SoundManager::PlayMusic("mus1", true);
    Run(0.1);
    AudioPlayer* first = SoundManager::current.get();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->volume(), 1.0f);  // nothing playing before: no fade
    EXPECT_TRUE(first->gameObject().GetComponent<AudioPlayer>()->loop);

    SoundManager::PlayMusic("mus2", true);
    // Three frames only, to look at the new piece while its fade has barely begun.
    Run(0.05);
    AudioPlayer* second = SoundManager::current.get();
    ASSERT_NE(second, first);
    EXPECT_LT(second->volume(), 0.5f);  // fades in from 0
    // Muting during the fade mutes only the new piece.
    SoundManager::MuteMusic(true);
    EXPECT_TRUE(second->mute());
    EXPECT_FALSE(SoundManager::last->mute());
    Run(2);
    // The reference to the old piece tests false once its player is gone.
    EXPECT_FALSE(SoundManager::last);
    EXPECT_EQ(CountNamed("Music: mus1"), 0);
    EXPECT_NEAR(second->volume(), 0.95f, 0.03f);  // the fade-in stops with the fade-out
    SoundManager::MusicVolume(1);
    EXPECT_FLOAT_EQ(second->volume(), 1.0f);
}

TEST_F(SoundManagerTest, EmptyNamesAndMissingClipsWriteOneLogLineEach) {
    SoundManager::PlayMusic("mus1", true);
    Run(0.1);
    AudioPlayer* music = SoundManager::current.get();
    Log::Clear();
    SoundManager::PlaySound("");
    SoundManager::PlayMusic("nope", true);
    // The empty name is logged within the call, while the missing clip is reported only in a later
    // frame, hence one line now and two after Run.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0], "SoundManager (SoundManager) :: Имя файла не указанно.");
    Run(0.1);
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[1], "SoundManager (SoundManager) :: Файл не найден: nope");
    EXPECT_EQ(SoundManager::current.get(), music);  // the current music is left alone
    EXPECT_EQ(CountNamed("Music: nope"), 0);
}

// Each name is requested five times, yet only two lines may appear, one per name.
TEST_F(SoundManagerTest, AClipThatCannotBeHadIsLoggedOncePerNameInThePlayersLanguage) {
    // A file that is there but is no sound: the line names that file, not "not found".
    WriteFileText(dir.path() / "GameSounds/Sounds/Попадание.wav", "RIFF, but not really");
    struct Case {
        const char* language;
        std::vector<std::string> lines;
    };
    const std::string broken = (dir.path() / "GameSounds/Sounds/Попадание.wav").string();
    const std::vector<Case> cases = {
        {"rus",
         {"SoundManager (SoundManager) :: Файл не найден: nope",
          "SoundManager (SoundManager) :: Файл не читается как звук: " + broken}},
        {"eng",
         {"SoundManager (SoundManager) :: File not found: nope",
          "SoundManager (SoundManager) :: File cannot be decoded as sound: " + broken}},
        {"fra",  // a language of a later version: English
         {"SoundManager (SoundManager) :: File not found: nope",
          "SoundManager (SoundManager) :: File cannot be decoded as sound: " + broken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Arg::storage.language = c.language;
        // Names already reported are remembered here; without clearing them, the second language
        // would log nothing.
        SoundManager::reportedClips.clear();
        Log::Clear();
        for (int i = 0; i < 5; ++i) {
            SoundManager::PlaySound("nope");
            SoundManager::PlaySound("Попадание");
            Run(0.1);
        }
        ASSERT_EQ(Log::Lines().size(), 2u);
        EXPECT_EQ(Log::Lines()[0], c.lines[0]);
        // Only the start is compared, since the reason for the failure follows the path in
        // brackets.
        EXPECT_TRUE(Log::Lines()[1].starts_with(c.lines[1] + " (")) << Log::Lines()[1];
        EXPECT_EQ(CountNamed("Sound: Попадание"), 0);
    }
    Arg::storage = Arg::save{};
}

// The argument says whether sound is on, and the flag stores the opposite: false gives muteSound
// true.
TEST_F(SoundManagerTest, ComponentTogglesTakeTheSwitchedOnState) {
    auto& c = manager->gameObject().AddComponent<SoundManagerComponent>();
    c.ToggleSoundMuted(false);
    EXPECT_TRUE(SoundManager::muteSound);
    c.ToggleMusicMuted(true);
    EXPECT_FALSE(SoundManager::muteMusic);
    c.SoundVolume(0.25f);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.25f);
}
