// With the practice switch on, ordinary ships carry the player's weakest letter at least
// 1.5 times as often as with it off; the letter ships are left as they are.
#include "battle_fixture.hpp"
#include "coach/practice_setting.hpp"
#include "coach/typing_stats_store.hpp"
#include "platform/prefs.hpp"
#include "words/utf8.hpp"

namespace {
double ShareHolding(platform::Engine& engine, const std::string& letter, int ships) {
    int holding = 0;
    for (int i = 0; i < ships; ++i) {
        Wordship& ship =
            *engine.Instantiate(battle_templates::Wordship(), {0, 3, 0}).GetComponent<Wordship>();
        holding += ship.word.find(letter) != std::string::npos;
        // One ship at a time: ships in the battle keep their words from the next one.
        WordshipsManager::Unregister(ship);
        engine.Destroy(ship.gameObject());
    }
    return static_cast<double>(holding) / ships;
}
}  // namespace

TEST_F(BattleTest, PractiseRaisesTheShareOfTheWeakLetter) {
    platform::Prefs prefs("");
    TypingStatsStore::UseStore(&prefs);
    PracticeSetting::UseStore(&prefs);
    Arg::storage.language = "rus";
    Arg::storage.indexOfDictionary = 1;
    // "к" right 4 times in 20, every other letter always right.
    std::vector<KeyStroke> keys;
    for (int i = 0; i < 20; ++i)
        keys.push_back(
            {i < 4 ? "к" : "у", "к", "ракета", i < 4 ? KeyOutcome::Right : KeyOutcome::Wrong, 0});
    for (int i = 0; i < 20; ++i) keys.push_back({"а", "а", "ракета", KeyOutcome::Right, 0});
    TypingStatsStore::RecordBattle("rus", keys, SummariseTyping(keys, 10), 12);

    const double off = ShareHolding(engine, "к", 200);
    PracticeSetting::Set(true);
    const double on = ShareHolding(engine, "к", 200);
    EXPECT_GT(off, 0.1);
    EXPECT_GE(on, 1.5 * off) << "off " << off << ", on " << on;
    EXPECT_NE(prefs.GetString(PracticeSetting::kKey).find("true"), std::string::npos);
    TypingStatsStore::Reset();
    PracticeSetting::Reset();
}
