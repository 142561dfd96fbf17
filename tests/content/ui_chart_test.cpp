// The chart widget: one bar and one dot a column, at heights in proportion to their axes,
// the axes labelled, and a note instead of marks when there is nothing to show.
#include "content/ui_chart.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {
class UiChartTest : public ::testing::Test {
protected:
    UiChartTest() {
        Log::SetEcho(false);
        BackToProcessStart();
    }
    ~UiChartTest() override { BackToProcessStart(); }

    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* obj : engine.Objects())
            if (obj->name() == name && obj->activeInHierarchy()) out.push_back(obj);
        return out;
    }
    std::string TextOf(const std::string& name) {
        GameObject* obj = engine.Find(name);
        return obj ? obj->GetComponent<Label>()->text : "(none)";
    }

    Engine engine{Engine::Options{"", 1, {}}};
    GameObject& canvas = ui_kit::ScreenCanvas(engine, "Canvas", 0);
};
}  // namespace

TEST_F(UiChartTest, MarksEveryColumnAgainstItsAxis) {
    ui_kit::ChartData data;
    data.bars = {{10, 50, 25}, 50, {0, 0, 1, 1}, "Speed", ""};
    data.dots = {{100, 50, 0}, 100, {1, 0, 0, 1}, "Accuracy", "%"};
    data.xTitle = "Battles";
    data.firstColumn = 8;
    ui_kit::Chart(canvas, "Chart", {{0.5f, 0.5f}, {1000, 600}}, data);
    const auto bars = Named("Bar");
    const auto dots = Named("Dot");
    ASSERT_EQ(bars.size(), 3u);
    ASSERT_EQ(dots.size(), 3u);
    const Rect plot = engine.ui().PlacementOf(*engine.Find("Plot")).rect;
    auto rect = [&](GameObject* obj) { return engine.ui().PlacementOf(*obj).rect; };
    // Bars stand on the plot's floor, as tall as their share of the axis.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(rect(bars[i]).y + rect(bars[i]).h, plot.y + plot.h, 0.5f);
    EXPECT_NEAR(rect(bars[0]).h, plot.h * 0.2f, 0.5f);
    EXPECT_NEAR(rect(bars[1]).h, plot.h, 0.5f);
    // Dots centre on their value; columns run left to right.
    EXPECT_NEAR(rect(dots[0]).center().y, plot.y, 0.5f);
    EXPECT_NEAR(rect(dots[1]).center().y, plot.y + plot.h / 2, 0.5f);
    EXPECT_NEAR(rect(dots[2]).center().y, plot.y + plot.h, 0.5f);
    EXPECT_LT(rect(dots[0]).x, rect(dots[1]).x);
    EXPECT_NEAR(rect(dots[1]).center().x, rect(bars[1]).center().x, 0.5f);
    // Both axes are titled and ticked, and the columns numbered from the first.
    EXPECT_EQ(TextOf("LeftTitle"), "Speed");
    EXPECT_EQ(TextOf("RightTitle"), "Accuracy");
    EXPECT_EQ(TextOf("LeftTick2"), "50");
    EXPECT_EQ(TextOf("RightTick1"), "50\u00a0%");  // the unit never wraps away
    EXPECT_EQ(TextOf("XTitle"), "Battles");
    EXPECT_EQ(TextOf("FirstColumn"), "8");
    EXPECT_EQ(TextOf("ColumnTick"), "9");  // every column, when they are few
    EXPECT_EQ(TextOf("LastColumn"), "10");
    EXPECT_EQ(engine.Find("Empty"), nullptr);
}

TEST_F(UiChartTest, WithoutColumnsSaysSo) {
    ui_kit::ChartData data;
    data.emptyText = "Nothing yet";
    ui_kit::Chart(canvas, "Chart", {{0.5f, 0.5f}, {1000, 600}}, data);
    EXPECT_EQ(TextOf("Empty"), "Nothing yet");
    EXPECT_TRUE(Named("Bar").empty());
    EXPECT_EQ(engine.Find("RightAxis"), nullptr);
}

TEST(NiceAxisTop, RoundsUpToOneTwoOrFive) {
    const std::pair<float, float> cases[] = {{0, 10},   {10, 10},   {10.5f, 20},
                                             {57, 100}, {120, 200}, {201, 500}};
    for (const auto& [value, top] : cases) EXPECT_EQ(ui_kit::NiceAxisTop(value), top) << value;
}

// Columns are numbered at one even step: every column up to ten, then 2, 5, 10, ...
TEST(UiChartColumns, AreNumberedAtEvenSteps) {
    struct Case {
        std::size_t columns, every;
    };
    for (const Case c : {Case{1, 1}, Case{4, 1}, Case{10, 1}, Case{11, 2}, Case{20, 2}, Case{21, 5},
                         Case{50, 5}, Case{51, 10}, Case{200, 20}})
        EXPECT_EQ(ui_kit::ColumnLabelStep(c.columns), c.every) << c.columns;
}
