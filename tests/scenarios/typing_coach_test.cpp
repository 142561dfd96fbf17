// The typing coach through whole runs: the figures of a battle read the same in the run
// report, on the panel that ends it and on the statistics screen; the statistics outlive a
// restart of the game; a letter the player always slips on shows red on the heatmap and
// comes up more often once practised.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/player_options.hpp"
#include "app/report.hpp"
#include "autoplay_fixture.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "coach/practice_setting.hpp"
#include "coach/typing_stats_store.hpp"
#include "content/battle_templates.hpp"
#include "heatmap_probe.hpp"
#include "state/battle_log.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

class TypingCoachTest : public AutoplayTest {
protected:
    void PlayUntilFinished() {
        for (int i = 0; i < 60 * 900 && !player->finished(); ++i) Frame();
        ASSERT_TRUE(player->finished());
    }
    std::size_t CountShown(const std::string& name) {
        std::size_t n = 0;
        for (GameObject* obj : engine->Objects())
            n += obj->name() == name && !obj->isDestroyed() && obj->activeInHierarchy();
        return n;
    }
    Color HeatmapKey(const std::string& letter) { return HeatmapKeyColor(*engine, letter); }
    double ShareHolding(const std::string& letter, int ships) {
        int holding = 0;
        for (int i = 0; i < ships; ++i) {
            GameObject& ship = engine->Instantiate(battle_templates::Wordship(), {0, 3, 0});
            holding += ship.GetComponent<Wordship>()->word.find(letter) != std::string::npos;
            // One ship at a time: ships in the battle keep their words from the next one.
            WordshipsManager::Unregister(*ship.GetComponent<Wordship>());
            engine->Destroy(ship);
        }
        return static_cast<double>(holding) / ships;
    }
};

}  // namespace

TEST_F(TypingCoachTest, FiguresAgreeEverywhereAndOutliveARestart) {
    AppOptions o = PlayerOptions({.level = 1,
                                  .cps = 5,
                                  .accuracy = 0.9,
                                  .afterGameOver = AfterGameOver::Restart,
                                  .typeAhead = true});
    Start(o);
    // Two battles; the third is not waited for.
    for (int i = 0; i < 60 * 900; ++i) {
        Frame();
        if (BattleLog::battles().size() == 2 && BattleLog::battles()[1].gameOver) break;
    }
    ASSERT_EQ(BattleLog::battles().size(), 2u);
    ASSERT_EQ(TypingStatsStore::Stats().Of("eng").history.size(), 2u);

    // A new process on the same data folder plays the third and opens the statistics.
    engine.reset();
    BackToProcessStart();
    o.afterGameOver = AfterGameOver::Stats;
    Start(o);
    PlayUntilFinished();
    ASSERT_EQ(BattleLog::battles().size(), 1u);

    const std::string reportPath = dir.str() + "/report.json";
    ASSERT_TRUE(RunReport().Write(reportPath, *engine, 21, true, 1));
    std::ifstream in(reportPath);
    const auto report = nlohmann::json::parse(in);
    const auto& typing = report["battles"][0]["typing"];
    const double wpm = typing["wpm"], accuracy = typing["accuracy"];
    EXPECT_NEAR(accuracy, 0.9, 0.05);
    const std::string figures = std::to_string(std::lround(wpm)) + "\u00a0WPM · " +
                                std::to_string(static_cast<long>(std::floor(accuracy * 100))) +
                                "\u00a0%";
    EXPECT_EQ(Text("TypingLine").rfind(figures + " · weakest: ", 0), 0u) << Text("TypingLine");
    EXPECT_EQ(Text("LastBattle"), "Last battle: " + figures);

    // Three battles kept, three on the chart.
    EXPECT_EQ(CountShown("Dot"), 3u);
    EXPECT_EQ(CountShown("Bar"), 3u);
    EXPECT_EQ(Text("LastColumn"), "3");
    EXPECT_EQ(Text("Totals").rfind("Battles: 3 · ", 0), 0u) << Text("Totals");
    const auto stored = nlohmann::json::parse(Prefs(dir.str()).GetString(TypingStatsStore::kKey));
    EXPECT_EQ(stored["languages"]["eng"]["history"].size(), 3u);
}

TEST_F(TypingCoachTest, SlipsOnKaShowRedAndArePractised) {
    Start(PlayerOptions({.level = 1,
                         .cps = 5,
                         .accuracy = 1,
                         .afterGameOver = AfterGameOver::Stats,
                         .weakLetters = {"к"},
                         .typeAhead = true}),
          "rus");
    PlayUntilFinished();

    const Color ka = HeatmapKey("к");
    EXPECT_GT(ka.r, 0.8f);
    EXPECT_LT(ka.g, 0.3f);
    const Color o_ = HeatmapKey("о");
    EXPECT_GT(o_.g, o_.r);
    EXPECT_EQ(Text("Weakest").rfind("Слабые буквы: к\u00a0", 0), 0u) << Text("Weakest");
    // Its neighbours on the keyboard are what went instead.
    const std::vector<Confusion>& confusions = BattleLog::battles()[0].typing.confusions;
    ASSERT_FALSE(confusions.empty());
    for (const Confusion& c : confusions) {
        EXPECT_EQ(c.expected, "к");
        EXPECT_TRUE(c.typed == "у" || c.typed == "е") << c.typed;
    }

    // Ordinary ships of the same list, 200 with the switch off and 200 with it on.
    const double off = ShareHolding("к", 200);
    PracticeSetting::Set(true);
    const double on = ShareHolding("к", 200);
    EXPECT_GT(off, 0.05);
    EXPECT_GE(on, 1.5 * off) << "off " << off << ", on " << on;
}
