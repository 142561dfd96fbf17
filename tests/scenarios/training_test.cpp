// The training battle: reached from the menu by the built-in player, won at a key a second
// with nine keys in ten right whatever the seed, with one short word at a time and no big
// ship; the first battle of a data folder shows the hint, later ones do not.
#include <string>

#include "autoplay_fixture.hpp"
#include "battle/big_wordship.hpp"
#include "battle/ship_word_draw.hpp"
#include "battle/wordships_manager.hpp"
#include "state/battle_log.hpp"
#include "state/process_start.hpp"
#include "words/utf8.hpp"

using namespace platform;

namespace {
class TrainingTest : public AutoplayTest {
protected:
    /// The built-in player through the training at a key a second, on the rules' seed `seed`.
    void Play(std::uint64_t seed) {
        AppOptions o;
        o.training = true;
        o.cps = 1;
        o.accuracy = 0.9;
        o.seed = seed;
        Start(o);
        engine = std::make_unique<Engine>(Engine::Options{dir.str(), seed, {KEYSTRIKE_BUILD_DIR}});
        scenes::RegisterScenes(*engine);
        player = &AddAutoplayer(*engine, o);
        engine->LoadScene(scenes::kStartup);
    }
};
}  // namespace

TEST_F(TrainingTest, AKeyASecondAtNinetyPercentWinsWithEverySeed) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        Play(seed);
        bool hintSeen = false;
        std::size_t mostShips = 0, longest = 0;
        int bigShips = 0;
        for (int i = 0; i < 60 * 900 && !player->finished(); ++i) {
            Frame();
            if (engine->sceneName() != scenes::kMainScene) continue;
            if (GameObject* hint = Visible("Hint"); hint && hint->activeInHierarchy())
                hintSeen = true;
            mostShips = std::max(mostShips, WordshipsManager::words.size());
            for (const auto& ship : WordshipsManager::words) {
                if (!ship) continue;
                longest = std::max(longest, CodePointCount(ship->wholeWord()));
                bigShips += dynamic_cast<BigWordship*>(ship.get()) != nullptr;
            }
            if (Visible("LosePanel") && BattleLog::Current().gameOver) break;
        }
        ASSERT_EQ(BattleLog::battles().size(), 1u);
        const BattleRecord& b = BattleLog::battles()[0];
        EXPECT_TRUE(b.won);
        EXPECT_EQ(b.waveReached, 5);
        EXPECT_GT(b.misses, 0);  // the player does mistype
        EXPECT_LE(longest, kTrainingLongestWord);
        EXPECT_LE(mostShips, 3u);
        EXPECT_EQ(bigShips, 0);
        EXPECT_EQ(hintSeen, seed == 1) << "the hint shows in the folder's first battle only";
        EXPECT_EQ(Text("Text0"), "Training complete!");
        EXPECT_NE(Visible("NextLevelButton"), nullptr);  // level 1 comes next
        EXPECT_EQ(Arg::storage.waveRecord, 0);           // the training's waves are no record
        engine.reset();
        BackToProcessStart();
    }
}
