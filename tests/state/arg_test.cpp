// The battle state's process-start values, and saving and loading the record through the
// preferences store, as a restart of the game would see it.
#include "state/arg.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "state/saturating.hpp"
#include "state/save_json.hpp"

namespace {

// Each battle field is first set to something other than its start value, so a reset that skips
// one fails here. A new field needs both a line that changes it and a line that checks it.
TEST(ArgProcessStart, ResetGivesEveryValueOfProcessStart) {
    Arg::waveLeaderboard = "x";
    Arg::battle.health = 0;
    Arg::battle.hitsRow = 17;
    Arg::battle.coinLevel = 4;
    Arg::battle.infinityMode = true;
    Arg::battle.waveNum = 9;
    Arg::battle.wordshipCount = -3;
    Arg::battle.wordshipPackCount = 5;
    Arg::battle.spawnTimer = 1;
    Arg::battle.wordshipSpeed = 3;
    Arg::battle.wordshipSpeedFactor = 0;
    Arg::battle.coinsInLevel = 0;
    Arg::storage.coins = 50;
    Arg::storage.haveWordship[4] = true;

    Arg::ResetToProcessStart();

    // The "x" set above has length 1, so the length alone shows that the reset put another text in
    // its place.
    EXPECT_EQ(Arg::waveLeaderboard.size(), 16u);
    EXPECT_EQ(Arg::battle.health, 3);
    EXPECT_EQ(Arg::battle.hitsRow, 0);
    EXPECT_EQ(Arg::battle.coinLevel, 1);
    EXPECT_FALSE(Arg::battle.infinityMode);
    EXPECT_EQ(Arg::battle.waveNum, 1);
    EXPECT_EQ(Arg::battle.wordshipCount, 5);
    EXPECT_EQ(Arg::battle.wordshipPackCount, 2);
    EXPECT_FLOAT_EQ(Arg::battle.spawnTimer, 7.0f);
    EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeed, 0.6f);
    EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeedFactor, 0.1f);
    EXPECT_EQ(Arg::battle.coinsInLevel, 4000);  // not 0: see the infinity entry of the menu

    const Arg::save& s = Arg::storage;
    EXPECT_EQ(s.coins, 0);
    EXPECT_EQ(s.waveRecord, 0);
    EXPECT_EQ(s.starLevels, (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_TRUE(s.sounds);
    EXPECT_TRUE(s.music);
    EXPECT_EQ(s.language, "rus");
    EXPECT_FLOAT_EQ(s.keyboardScaleX, 1.0f);
    EXPECT_EQ(s.haveWordship, (std::array<bool, 6>{true, false, false, false, false, false}));
    EXPECT_EQ(s.indexOfMyWordships, 0);
    EXPECT_EQ(s.indexOfDictionary, 1);
    // The reset also drops the store pointer, so a test that wants a store must set it after the
    // reset, as Restart() does.
    EXPECT_EQ(Arg::prefs, nullptr);
}

TEST(ArgCoins, BankingSaturatesInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(SaturatingAdd(100, 42), 142);
    // Reaching the limit exactly is a plain sum; the next line passes it by 3990 and has to be
    // clamped.
    EXPECT_EQ(SaturatingAdd(kMax - 10, 10), kMax);
    EXPECT_EQ(SaturatingAdd(kMax - 10, 4000), kMax);
    EXPECT_EQ(SaturatingAdd(kMax, kMax), kMax);
    EXPECT_EQ(SaturatingAdd(5, -10), -5);
    EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(SaturatingAdd(0, std::numeric_limits<std::int64_t>::max()), kMax);
    // The second operand is 64 bits wide, and -1 plus its minimum overflows even 64-bit
    // arithmetic. Widening the first operand before adding is therefore not enough to pass this
    // line.
    EXPECT_EQ(SaturatingAdd(-1, std::numeric_limits<std::int64_t>::min()), kMin);
}

// A data folder that outlives one "process": each Restart() is a new start of the game.
class ArgSave : public testing::Test {
  protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        // Several tests below expect an exact number of log lines, so lines left by earlier tests
        // must go first.
        platform::Log::Clear();
        Restart();
    }
    // The reset clears Arg::prefs while store_ is still alive. The fixture's members are destroyed
    // only after TearDown, and the static pointer would otherwise outlast the store it points to.
    void TearDown() override {
        Arg::ResetToProcessStart();
        platform::Log::SetEcho(true);
    }
    // The order matters: the reset sets Arg::prefs to null, so the new store must be attached
    // after it. The folder stays the same, so only what was written to disk carries over, while
    // the new store counts its notices afresh.
    void Restart() {
        Arg::ResetToProcessStart();
        store_ = std::make_unique<platform::Prefs>(dir_.str());
        Arg::prefs = store_.get();
    }
    std::filesystem::path File(const char* key) const { return dir_.path() / "prefs" / key; }

    ScratchDir dir_;
    // Declared after dir_ and so destroyed before it: the store is gone before the scratch folder
    // object is.
    std::unique_ptr<platform::Prefs> store_;
};

TEST_F(ArgSave, FirstStartKeepsTheDefaultsAndWritesNothing) {
    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage, Arg::save{});
    // Loading alone must not create the folder; only a save may.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "prefs"));
    EXPECT_TRUE(platform::Log::Lines().empty());

    WriteFileText(File("save"), "");  // an empty text is no record either
    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage, Arg::save{});
    EXPECT_TRUE(AsideCopies(dir_.path() / "prefs", "save").empty());
}

TEST_F(ArgSave, RecordSurvivesARestartFieldForField) {
    Arg::save& s = Arg::storage;
    s.coins = 2500;
    s.waveRecord = 7;
    s.starLevels = {3, 0, 2};
    s.sounds = false;
    s.music = true;
    s.language = "eng";
    s.keyboardScaleX = 0.75f;
    s.haveWordship = {true, true, false, false, false, true};
    s.indexOfMyWordships = 5;
    s.indexOfDictionary = 3;
    // A copy, not a reference: s refers to Arg::storage itself, which Restart() puts back to the
    // defaults.
    const Arg::save saved = s;
    Arg::SaveTheGame();
    EXPECT_EQ(ReadFileText(File("save")), SaveRecordToJson(saved));

    Restart();
    // Shows that memory was really cleared, so the match after loading can only come from the
    // file.
    ASSERT_EQ(Arg::storage, Arg::save{});
    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage, saved);
    EXPECT_TRUE(AsideCopies(dir_.path() / "prefs", "save").empty());
    EXPECT_TRUE(platform::Log::Lines().empty());
}

TEST_F(ArgSave, UnreadableTextIsCopiedBeforeTheNextSaveReplacesIt) {
    // The text stops inside a key name. The coins before the cut look readable, yet the load below
    // takes nothing from it and leaves every field at its default.
    const std::string broken = R"({"coins":2500,"waveRecord":7,"starLev)";
    // The store already exists when this file appears, so it has to look at the file when loading,
    // not only when it is constructed.
    WriteFileText(File("save"), broken);
    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage, Arg::save{});
    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_NE(platform::Log::Lines()[0].find("save.unreadable"), std::string::npos);

    Arg::storage.coins = 3;
    Arg::SaveTheGame();
    EXPECT_EQ(ReadFileText(File("save")), SaveRecordToJson(Arg::storage));
    // The save above replaced the file, so the broken text now survives only in the copy.
    EXPECT_EQ(ReadFileText(OnlyAsideCopy(dir_.path() / "prefs", "save")), broken);
}

TEST_F(ArgSave, MendedRecordKeepsGoodFieldsAndACopyOfTheText) {
    Arg::save good;
    // Values other than the defaults, so that a load falling back to a whole default record would
    // not pass as a mended one.
    good.coins = 900;
    good.haveWordship[2] = true;
    good.indexOfMyWordships = 2;
    std::string text = SaveRecordToJson(good);
    const std::string dictionary = "\"indexOfDictionary\":1";
    // 99999999999 is valid JSON but far above 2147483647, the 32-bit maximum, so only this one
    // field is unusable.
    text.replace(text.find(dictionary), dictionary.size(), "\"indexOfDictionary\":99999999999");
    WriteFileText(File("save"), text);

    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage, good);  // the dictionary took its default, 1
    EXPECT_EQ(ReadFileText(OnlyAsideCopy(dir_.path() / "prefs", "save")), text);
    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_NE(platform::Log::Lines()[0].find("indexOfDictionary"), std::string::npos);
}

TEST_F(ArgSave, AKeyNameChangedByHandKeepsTheOtherValuesAndACopy) {
    Arg::save good;
    good.coins = 104;
    good.waveRecord = 9;
    good.language = "eng";
    std::string text = SaveRecordToJson(good);
    // The 7 covers the five letters and both quotes. Keys are matched by case, so "Coins" does not
    // stand in for "coins".
    text.replace(text.find("\"coins\""), 7, "\"Coins\"");
    WriteFileText(File("save"), text);

    Arg::LoadTheGame();
    Arg::save expected = good;
    expected.coins = 0;  // not read: its key is not the record's
    EXPECT_EQ(Arg::storage, expected);
    EXPECT_EQ(ReadFileText(OnlyAsideCopy(dir_.path() / "prefs", "save")), text);
    ASSERT_EQ(platform::Log::Lines().size(), 1u);
    EXPECT_NE(platform::Log::Lines()[0].find("lacks \"coins\""), std::string::npos)
        << platform::Log::Lines()[0];
    // The one log line names both the missing key and the unfamiliar one, which lets a reader spot
    // the misspelling.
    EXPECT_NE(platform::Log::Lines()[0].find("\"Coins\""), std::string::npos);
}

TEST_F(ArgSave, EachUnusableTextIsKeptOnceAndNoCopyReplacesAnother) {
    const std::string first = R"({"coins":1,"waveRecord":)";
    const std::string second = R"({"Coins":2})";
    // Each Restart() makes a new store with its own count, so the counts are added up here: one
    // from each of three starts gives 3, although only two copies exist.
    std::size_t told = 0;  // copies told to the player, over the starts
    WriteFileText(File("save"), first);
    Arg::LoadTheGame();
    told += store_->notices().KeptAsideCount();
    Restart();  // not saved since: the same text again at the next start
    Arg::LoadTheGame();
    told += store_->notices().KeptAsideCount();
    // The second start met the same text and reported it again, but made no second copy.
    ASSERT_EQ(AsideCopies(dir_.path() / "prefs", "save").size(), 1u);
    WriteFileText(File("save"), second);  // broken another way
    Restart();
    Arg::LoadTheGame();
    told += store_->notices().KeptAsideCount();
    const auto copies = AsideCopies(dir_.path() / "prefs", "save");
    ASSERT_EQ(copies.size(), 2u);
    // A set, because the order in which the copies are listed does not matter; the size check
    // above has already ruled out a duplicate.
    std::set<std::string> texts;
    for (const auto& copy : copies) texts.insert(ReadFileText(copy));
    EXPECT_EQ(texts, (std::set<std::string>{first, second}));
    EXPECT_EQ(told, 3u);  // told at every start
}

TEST_F(ArgSave, NoStoreMeansNothingHappens) {
    // With a current engine, a null Arg::prefs falls back to that engine's store, as the next test
    // shows, and this test would then write a file.
    ASSERT_FALSE(platform::Engine::HasCurrent()) << "an engine outlived its test";
    Arg::prefs = nullptr;
    Arg::storage.coins = 10;
    Arg::SaveTheGame();
    Arg::LoadTheGame();
    // Loading without a store leaves the record in memory as it is; it does not put the defaults
    // back.
    EXPECT_EQ(Arg::storage.coins, 10);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "prefs"));
}

TEST_F(ArgSave, WithoutAStoreOfItsOwnTheEnginesIsUsed) {
    Arg::prefs = nullptr;
    platform::Engine::Options options;
    options.dataDir = dir_.str();
    platform::Engine engine(options);
    Arg::storage.coins = 77;
    Arg::SaveTheGame();
    EXPECT_EQ(engine.prefs().GetString("save"), SaveRecordToJson(Arg::storage));
    // Clears the 77 from memory, so that the load has to fetch it from the engine's store.
    Arg::storage = Arg::save{};
    Arg::LoadTheGame();
    EXPECT_EQ(Arg::storage.coins, 77);
}

}  // namespace
