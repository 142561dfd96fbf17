// The typing statistics screen from the home page: the heatmap colours each key by its
// recent accuracy, a tapped key tells its figures, Escape closes the screen, and a reset
// happens only once confirmed, for the current language only.
#include "content/stats_screen.hpp"

#include "coach/typing_stats_store.hpp"
#include "content/stats_heatmap.hpp"
#include "heatmap_probe.hpp"
#include "menu_fixture.hpp"

using namespace platform;

namespace {

class StatsScreenTest : public MenuFixture {
protected:
    // A battle in which "к" was right 4 times in 20 (typed as "у" otherwise) and "а" always.
    static void RecordBattle(const std::string& language) {
        std::vector<KeyStroke> keys;
        for (int i = 0; i < 20; ++i)
            keys.push_back({i < 4 ? "к" : "у", "к", "ракета",
                            i < 4 ? KeyOutcome::Right : KeyOutcome::Wrong, 0});
        for (int i = 0; i < 30; ++i) keys.push_back({"а", "а", "ракета", KeyOutcome::Right, 0});
        TypingStatsStore::RecordBattle(language, keys, SummariseTyping(keys, 20), 30);
    }
    void OpenStats() {
        OpenMenu();
        Tap("StatsButton");
        ASSERT_NE(engine->Find("StatsContent"), nullptr);
    }
    Color KeyColor(const std::string& letter) { return HeatmapKeyColor(*engine, letter); }
    std::string TextOf(const std::string& name) {
        GameObject* obj = engine->Find(name);
        return obj ? obj->GetComponent<Label>()->text : "(none)";
    }
};

}  // namespace

TEST_F(StatsScreenTest, HeatmapColoursKeysAndATapTellsTheKeysFigures) {
    TypingStatsStore::UseStore(&engine->prefs());
    RecordBattle("rus");
    OpenStats();
    const Color weak = KeyColor("к");
    EXPECT_GT(weak.r, 0.8f);
    EXPECT_LT(weak.g, 0.3f);
    const Color good = KeyColor("а");
    EXPECT_GT(good.g, good.r);
    EXPECT_EQ(KeyColor("ю"), stats_heatmap::kUnjudged);  // never typed
    EXPECT_EQ(TextOf("Weakest"), "Слабые буквы: к\u00a020\u00a0%");
    EXPECT_EQ(TextOf("MissedWords"), "Больше всего ошибок: ракета\u00a016");

    // A tapped key tells its figures and is marked, one key at a time.
    auto marked = [&] {
        std::string keys;
        for (GameObject* obj : engine->Objects())
            if (obj->name() == "Selected" && !obj->isDestroyed())
                keys += obj->transform().parent()->gameObject().name();
        return keys;
    };
    Tap("Key_а");
    Tap("Key_к");
    EXPECT_NE(TextOf("KeyDetail").find("вы часто нажимаете у вместо к"), std::string::npos)
        << TextOf("KeyDetail");
    EXPECT_EQ(marked(), "Key_к");
    // The chart shows the one battle.
    std::size_t dots = 0;
    for (GameObject* obj : engine->Objects())
        dots += obj->name() == "Dot" && obj->activeInHierarchy();
    EXPECT_EQ(dots, 1u);

    Escape();
    EXPECT_EQ(engine->Find("StatsCanvas"), nullptr);
    EXPECT_NE(engine->Find("StatsButton"), nullptr);  // back on the home page
}

TEST_F(StatsScreenTest, ResetForgetsTheLanguageOnlyOnceConfirmed) {
    TypingStatsStore::UseStore(&engine->prefs());
    RecordBattle("rus");
    RecordBattle("eng");
    OpenStats();
    Tap("ResetStats");
    ASSERT_NE(engine->Find("ResetConfirm"), nullptr);
    Tap("CancelReset");
    EXPECT_EQ(engine->Find("ResetConfirm"), nullptr);
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 1);

    Tap("ResetStats");
    Tap("ConfirmReset");
    Frame();
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 0);
    EXPECT_EQ(TypingStatsStore::Stats().Of("eng").battles, 1);
    EXPECT_EQ(TextOf("Weakest"), "Слабые буквы: пока нет");
    EXPECT_NE(engine->Find("Empty"), nullptr);  // the chart has nothing to show
    // Written at once: a new process finds the English battle and nothing of Russian.
    TypingStatsStore::Reset();
    TypingStatsStore::UseStore(&engine->prefs());
    EXPECT_EQ(TypingStatsStore::Stats().Of("rus").battles, 0);
    EXPECT_EQ(TypingStatsStore::Stats().Of("eng").battles, 1);
}
