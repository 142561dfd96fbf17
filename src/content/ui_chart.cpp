/*
 * Builds a chart once from ChartData out of ui_kit panels and labels; nothing here is kept or
 * updated afterwards, so new data needs a new chart. Chart sets a plot area inside fixed margins,
 * draws the grid, ticks, axes and legend, and then the marks and column numbers. Both series share
 * the same columns but are scaled each by its own `max`, which the caller chooses, for instance
 * with NiceAxisTop. Offsets run downwards from the top left, so a larger value means a smaller y.
 */
#include "content/ui_chart.hpp"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace ui_kit {

namespace {
constexpr float kLeftMargin = 120, kRightMargin = 120, kTopMargin = 80, kBottomMargin = 110;
constexpr float kTickFont = 36, kTitleFont = 38;
constexpr Color kGrid{1, 1, 1, 0.14f};
constexpr Color kAxis{1, 1, 1, 0.45f};

// Rounds to a whole number, so an axis top of 5 labels its middle line "3" (2.5 rounds away from
// zero).
std::string TickText(float value, const std::string& unit) {
    // A no-break space: the unit never wraps away from its figure.
    return std::to_string(std::lround(value)) + (unit.empty() ? "" : "\u00a0" + unit);
}

// Panel rounds a plain colour by 36, far too much for thin lines and small marks, so the radius is
// set again here. Presses pass through to what lies under the chart.
GameObject& Rect(GameObject& parent, const std::string& name, const Place& place, Color color,
                 float radius = 0) {
    GameObject& obj = Panel(parent, name, place, color, "", Presses::PassThrough);
    obj.GetComponent<Image>()->cornerRadius = radius;
    return obj;
}

GameObject& SideText(GameObject& parent, const std::string& name, const std::string& text,
                     const Place& place, Align align, Color color = palette::kDimText,
                     float font = kTickFont) {
    GameObject& obj = Text(parent, name, text, font, place, color);
    obj.GetComponent<Label>()->horizontal = align;
    return obj;
}
}  // namespace

// Tries growing steps until the number of labels, columns / every rounded up, is at most ten. For
// 50 columns: 1 gives 50 labels, 2 gives 25, 5 gives 10, so the step is 5. The factor 5 / 2 comes
// on each second step of three, when `every` is 2, 20, 200 and so on, so the integer division is
// exact.
std::size_t ColumnLabelStep(std::size_t columns) {
    constexpr std::size_t kMostLabels = 10;
    std::size_t every = 1;
    // 1, 2, 5, 10, 20, 50, ...
    for (int i = 0; (columns + every - 1) / every > kMostLabels; ++i)
        every = i % 3 == 1 ? every * 5 / 2 : every * 2;
    return every;
}

// Climbs by 2, 2.5, 2 in turn: for 130 it passes 10, 20, 50 and 100 and stops at 200. A value of
// 10 or less, negatives included, gives 10. The limit of 30 steps ends the loop even for an
// infinite value.
float NiceAxisTop(float value) {
    float top = 10;
    for (int i = 0; top < value && i < 30; ++i) top *= (i % 3 == 1) ? 2.5f : 2;
    return top;
}

GameObject& Chart(GameObject& parent, const std::string& name, const Place& place,
                  const ChartData& data) {
    GameObject& chart = Element(parent, name, place);
    // A place of 1000 by 500 leaves a plot of 760 by 310. `place.size` must be larger than the
    // margins, or the plot's size is zero or negative.
    const float plotW = place.size.x - kLeftMargin - kRightMargin;
    const float plotH = place.size.y - kTopMargin - kBottomMargin;
    GameObject& plot = Element(chart, "Plot",
                               {.anchor = {0, 0},
                                .size = {plotW, plotH},
                                .offset = {kLeftMargin, kTopMargin},
                                .pivot = {0, 0}});
    const bool right = !data.dots.values.empty();

    // Grid lines at 0, half and the top, with the ticks of both axes.
    for (int i = 0; i <= 2; ++i) {
        const float y = plotH * (1 - static_cast<float>(i) / 2);
        Rect(plot, "Grid" + std::to_string(i),
             {.anchor = {0, 0},
              .size = {plotW, i == 0 ? 3.0f : 2.0f},
              .offset = {0, y},
              .pivot = {0, 0.5f}},
             i == 0 ? kAxis : kGrid);
        const Place leftTick{.anchor = {0, 0},
                             .size = {kLeftMargin - 14, 44},
                             .offset = {-14, y},
                             .pivot = {1, 0.5f}};
        SideText(plot, "LeftTick" + std::to_string(i),
                 TickText(data.bars.max * static_cast<float>(i) / 2, data.bars.unit), leftTick,
                 Align::End, data.bars.color);
        if (right) {
            const Place rightTick{.anchor = {1, 0},
                                  .size = {kRightMargin - 14, 44},
                                  .offset = {14, y},
                                  .pivot = {0, 0.5f}};
            SideText(plot, "RightTick" + std::to_string(i),
                     TickText(data.dots.max * static_cast<float>(i) / 2, data.dots.unit), rightTick,
                     Align::Start, data.dots.color);
        }
    }
    Rect(plot, "LeftAxis",
         {.anchor = {0, 0}, .size = {3, plotH}, .offset = {0, 0}, .pivot = {0.5f, 0}}, kAxis);
    if (right)
        Rect(plot, "RightAxis",
             {.anchor = {1, 0}, .size = {3, plotH}, .offset = {0, 0}, .pivot = {0.5f, 0}}, kAxis);

    // Legend and axis titles above the plot: the left series on the left, the right on the right.
    constexpr bool kLeftSide = false, kRightSide = true;
    auto legend = [&](const ChartSeries& s, bool atRight) {
        // Distances are from the chart's own edge, mirrored for the right side. On the left x is
        // 100, so the 28-wide key spans 100 to 128 and the title starts at 140.
        const float x = atRight ? -kRightMargin + 20 : kLeftMargin - 20;
        const Vec2 anchor{atRight ? 1.0f : 0.0f, 0};
        Rect(chart, atRight ? "RightKey" : "LeftKey",
             {anchor, {28, 28}, {x + (atRight ? -14.0f : 14.0f), 36}}, s.color, atRight ? 14 : 4);
        SideText(chart, atRight ? "RightTitle" : "LeftTitle", s.title,
                 {anchor,
                  {plotW / 2 - 40, 56},
                  {x + (atRight ? -40.0f : 40.0f), 36},
                  {atRight ? 1.0f : 0.0f, 0.5f}},
                 atRight ? Align::End : Align::Start, palette::kText, kTitleFont);
    };
    legend(data.bars, kLeftSide);
    if (right) legend(data.dots, kRightSide);

    // The longer series sets the number of columns. Both start at the first column, so a shorter
    // one leaves its last columns without marks.
    const std::size_t columns = std::max(data.bars.values.size(), data.dots.values.size());
    SideText(chart, "XTitle", data.xTitle,
             {.anchor = {0.5f, 1},
              .size = {plotW, 50},
              .offset = {kLeftMargin / 2 - kRightMargin / 2, -30}},
             Align::Center, palette::kText, kTitleFont);
    // Must come before the step is worked out, which divides by `columns`. The axes, the left
    // legend and the titles are already in place, so an empty chart still has its frame.
    if (columns == 0) {
        SideText(plot, "Empty", data.emptyText, {.anchor = {0.5f, 0.5f}, .size = {plotW, 60}},
                 Align::Center);
        return chart;
    }

    const float step = plotW / static_cast<float>(columns);
    // The limits keep marks visible when columns are many and modest when they are few. With plotW
    // 760 and 50 columns the step is 15.2, the bar about 9 wide, and the dot is raised from 7.6 to
    // 10.
    const float barW = std::clamp(step * 0.6f, 3.0f, 60.0f);
    const float dot = std::clamp(step * 0.5f, 10.0f, 26.0f);
    auto height = [plotH](float value, float max) {
        // A `max` of zero or less gives height 0 instead of a division by zero. With `max` 100, a
        // value of 120 is held at the full plot height.
        return plotH * std::clamp(max > 0 ? value / max : 0, 0.0f, 1.0f);
    };
    GameObject& bars = Group(plot, "Bars");
    for (std::size_t i = 0; i < data.bars.values.size(); ++i) {
        const float x = step * (static_cast<float>(i) + 0.5f);
        // At least 2 high, so that a zero still shows as a sliver in its column.
        const float h = std::max(2.0f, height(data.bars.values[i], data.bars.max));
        Rect(bars, "Bar",
             {.anchor = {0, 1}, .size = {barW, h}, .offset = {x, 0}, .pivot = {0.5f, 1}},
             data.bars.color, 4);
    }
    GameObject& dots = Group(plot, "Dots");
    for (std::size_t i = 0; i < data.dots.values.size(); ++i) {
        const float x = step * (static_cast<float>(i) + 0.5f);
        // Bars grow up from the bottom edge, but dots are placed from the top, hence the
        // subtraction: half of `max` in a plot 310 high gives y 155.
        const float y = plotH - height(data.dots.values[i], data.dots.max);
        Rect(dots, "Dot", {.anchor = {0, 0}, .size = {dot, dot}, .offset = {x, y}}, data.dots.color,
             dot / 2);
    }
    // Columns are numbered at even steps from the first: every one when they are few.
    const std::size_t every = ColumnLabelStep(columns);
    for (std::size_t i = 0; i < columns; i += every) {
        // The last column gets its name only if the step lands on it. With 11 columns the step is
        // 2 and index 10 is labelled; with 50 the step is 5 and the labels end at index 45. A
        // single column is "FirstColumn".
        const char* label = i == 0 ? "FirstColumn" : i + 1 == columns ? "LastColumn" : "ColumnTick";
        SideText(plot, label, std::to_string(data.firstColumn + static_cast<int>(i)),
                 {.anchor = {0, 1},
                  .size = {160, 44},
                  .offset = {step * (static_cast<float>(i) + 0.5f), 30}},
                 Align::Center);
    }
    return chart;
}

}  // namespace ui_kit
