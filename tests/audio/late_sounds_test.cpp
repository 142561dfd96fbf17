// Sounds that come after the start (the browser build fetches them as packs once the first
// picture shows): music asked for meanwhile starts when it comes, under the music switch
// of that moment; effects meanwhile are skipped; a pack that never comes is one log line.
// And the packs themselves: unpacked whole, or refused without writing anything.
#include "audio/late_sounds.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "audio/sound_pack.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/wav_writer.hpp"
#include "state/process_start.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A pack in the format make_dist.py writes, of the files under `from`, named as below.
std::string PackOf(const fs::path& from, const std::vector<std::string>& names) {
    std::string header, body;
    for (const auto& name : names) {
        const std::string bytes = ReadFileText(from / name);
        header += std::to_string(bytes.size()) + " " + name + "\n";
        body += bytes;
    }
    return header + "\n" + body;
}

class LateSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log lines are in the saved language: the default one, whatever ran before.
        BackToProcessStart();
        Log::SetEcho(false);
        Log::Clear();
        // The files as the build makes them, outside the game's data until a pack brings them.
        WriteSilentWav(made.path() / "GameSounds/Music/mus1.wav", 2);
        WriteSilentWav(made.path() / "GameSounds/Sounds/Взрыв.wav", 0.5);
        engine = std::make_unique<Engine>(Engine::Options{"", 3, {data.str()}});
        engine->CreateObject("SoundManager").AddComponent<SoundManager>();
        late_sounds::OnTheWay("GameSounds/Music");
        late_sounds::OnTheWay("GameSounds/Sounds");
    }
    void TearDown() override { BackToProcessStart(); }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine->Frame(1.0 / 60);
    }
    void Arrive(const std::string& folder, const std::string& file) {
        ASSERT_EQ(sound_pack::Unpack(PackOf(made.path(), {folder + "/" + file}), data.path()),
                  std::nullopt);
        late_sounds::Arrived(folder);
    }
    ScratchDir made;
    ScratchDir data;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(LateSoundsTest, MusicAskedForBeforeItCameStartsWhenItComesUnderTheSwitchOfThatMoment) {
    struct Case {
        bool onAtStart;
        bool onWhenItComes;  // the player may switch it while the music is on its way
    };
    for (const Case c :
         {Case{true, true}, Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string("music ") + (c.onAtStart ? "on" : "off") + ", then " +
                     (c.onWhenItComes ? "on" : "off"));
        TearDown();
        SetUp();
        SoundManager::PlayMusic("mus1", true);  // as the start-up does, then its switch
        SoundManager::MuteMusic(!c.onAtStart);
        Run(1);
        EXPECT_TRUE(engine->audio().played().empty());
        EXPECT_EQ(SoundManager::current.get(), nullptr);
        SoundManager::MuteMusic(!c.onWhenItComes);
        Arrive("GameSounds/Music", "mus1.wav");
        Run(0.1);
        ASSERT_EQ(engine->audio().played().size(), 1u);
        const auto& played = engine->audio().played()[0];
        EXPECT_EQ(played.name, "mus1");
        EXPECT_EQ(played.group, "Music");
        EXPECT_TRUE(played.loop);
        EXPECT_EQ(played.muted, !c.onWhenItComes);
        ASSERT_NE(SoundManager::current.get(), nullptr);
        // The switch goes on working on the music that came late.
        SoundManager::MuteMusic(c.onWhenItComes);
        EXPECT_EQ(SoundManager::current->mute(), c.onWhenItComes);
        EXPECT_TRUE(Log::Lines().empty());
    }
}

TEST_F(LateSoundsTest, EffectsAreSkippedWhileOnTheirWayAndPlayOnceTheyCame) {
    SoundManager::PlaySound("Взрыв");
    Run(0.5);
    Arrive("GameSounds/Sounds", "Взрыв.wav");
    Run(0.5);
    EXPECT_TRUE(engine->audio().played().empty());  // not heard late, at the wrong moment
    SoundManager::PlaySound("Взрыв");
    Run(0.1);
    ASSERT_EQ(engine->audio().played().size(), 1u);
    EXPECT_EQ(engine->audio().played()[0].name, "Взрыв");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LateSoundsTest, APackThatNeverCameIsOneLogLineAndTheGamePlaysOnSilent) {
    SoundManager::PlayMusic("mus1", true);
    Run(0.5);
    late_sounds::Lost("GameSounds/Music", "keystrike-music.data could not be downloaded");
    for (int i = 0; i < 5; ++i) {
        SoundManager::PlayMusic("mus1", true);
        Run(0.2);
    }
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0],
              "Звуки не загружены, игра идёт без них: GameSounds/Music "
              "(keystrike-music.data could not be downloaded)");
    EXPECT_TRUE(engine->audio().played().empty());
    EXPECT_EQ(SoundManager::current.get(), nullptr);
    // The other pack is not held up by the lost one.
    Arrive("GameSounds/Sounds", "Взрыв.wav");
    SoundManager::PlaySound("Взрыв");
    Run(0.1);
    EXPECT_EQ(engine->audio().played().size(), 1u);
}

TEST_F(LateSoundsTest, FoldersNeverMarkedAreHereAndOnlyTheMarkedFolderWaits) {
    late_sounds::Reset();
    EXPECT_EQ(late_sounds::StateOf("GameSounds/Music/mus1"), late_sounds::State::Here);
    late_sounds::OnTheWay("GameSounds/Music");
    EXPECT_EQ(late_sounds::StateOf("GameSounds/Music/mus1"), late_sounds::State::OnTheWay);
    EXPECT_EQ(late_sounds::StateOf("GameSounds/Musical/mus1"), late_sounds::State::Here);
    EXPECT_EQ(late_sounds::StateOf("GameSounds/Music"), late_sounds::State::Here);
}

TEST(SoundPackTest, UnpacksEveryFileWhole) {
    ScratchDir dir;
    const std::string pack =
        "3 GameSounds/Sounds/Взрыв.wav\n0 GameSounds/empty.wav\n5 a/b/c.ogg\n\nabcde\nfg";
    ASSERT_EQ(sound_pack::Unpack(pack, dir.path()), std::nullopt);
    EXPECT_EQ(ReadFileText(dir.path() / "GameSounds/Sounds/Взрыв.wav"), "abc");
    EXPECT_EQ(ReadFileText(dir.path() / "GameSounds/empty.wav"), "");
    EXPECT_EQ(ReadFileText(dir.path() / "a/b/c.ogg"), "de\nfg");
    EXPECT_FALSE(fs::exists(dir.path() / "a/b/c.ogg.part"));
}

TEST(SoundPackTest, APackThatDoesNotHoldWritesNothing) {
    struct Case {
        const char* what;
        std::string pack;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"cut in the header", "3 x.wav\n2 y.w", "the header has no end"},
        {"no size", "x.wav\n\nabc", "is not \"<size> <path>\""},
        {"a size that is no number", "3a x.wav\n\nabc", "is not \"<size> <path>\""},
        {"no path", "3 \n\nabc", "leaves its folder"},
        {"a path up and out", "1 ok.wav\n3 ../x.wav\n\nabcd", "leaves its folder"},
        {"an absolute path", "3 /tmp/x.wav\n\nabc", "leaves its folder"},
        {"bytes missing", "1 ok.wav\n3 x.wav\n\nab", "do not add up"},
        {"bytes left over", "1 ok.wav\n\nab", "do not add up"},
        {"a size past the end", "4000000000 ok.wav\n\nab", "do not add up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const auto why = sound_pack::Unpack(c.pack, dir.path() / "root");
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
        EXPECT_FALSE(fs::exists(dir.path() / "root"));
        EXPECT_FALSE(fs::exists(dir.path() / "x.wav"));
    }
}
