// A small chart for the UI: one value per column, up to two series over the same columns,
// the first drawn as bars against the left axis, the second as dots against the right axis,
// with tick labels on both axes, the columns numbered at even steps and the axes titled.
// Built of plain rectangles, so it draws like any other part of a screen.
#pragma once

#include <string>
#include <vector>

#include "content/ui_kit.hpp"

namespace ui_kit {

struct ChartSeries {
    std::vector<float> values;  ///< one a column, oldest first
    float max = 1;              ///< the axis top; values above it are drawn at the top
    Color color = palette::kAccent;
    std::string title;  ///< the axis's title, also the legend's
    std::string unit;   ///< after the tick numbers ("%"), may be empty
};

struct ChartData {
    ChartSeries bars;       ///< against the left axis
    ChartSeries dots;       ///< against the right axis; no values: no right axis
    std::string xTitle;     ///< under the columns
    int firstColumn = 1;    ///< the number of the first column on the x axis
    std::string emptyText;  ///< shown instead of marks when there are no columns
};

/// Builds the chart filling `place` in `parent`: a "Plot" with the marks ("Bar" and "Dot"
/// objects, one a column each), the axes' labels and the legend.
GameObject& Chart(GameObject& parent, const std::string& name, const Place& place,
                  const ChartData& data);

/// Every how many columns the x axis is numbered: 1 up to ten columns, else a round step
/// (2, 5, 10, 20, 50, ...) that numbers at most ten.
std::size_t ColumnLabelStep(std::size_t columns);
/// A round number at or above `value` for an axis top: 10, 20, 50, 100, 200, ...
float NiceAxisTop(float value);

}  // namespace ui_kit
