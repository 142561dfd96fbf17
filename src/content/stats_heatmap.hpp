// The keyboard of a language drawn like the battle keyboard, each key coloured by how well
// the player types its letter: red at 70 % of its recent presses right or worse, yellow at
// 85 %, green when every one was right; grey while it has fewer presses than it takes
// to judge. Its percentage is written on the key.
#pragma once

#include <functional>
#include <string>

#include "coach/typing_stats.hpp"
#include "content/keyboard_layout.hpp"
#include "content/ui_kit.hpp"

namespace stats_heatmap {

/// The colour of a key right for `accuracy` of its recent presses.
platform::Color HeatColor(double accuracy);
/// The colour of a key with too few presses to judge.
inline constexpr platform::Color kUnjudged{0.42f, 0.44f, 0.50f, 1};

/// Builds the heatmap of `layout` filling `place` in `parent`; a tap on a key (or its key
/// on the keyboard) calls `onKey` with its letter.
platform::GameObject& Build(platform::GameObject& parent, const ui_kit::Place& place,
                            KeyboardLayout layout, const LanguageStats& stats,
                            std::function<void(const std::string&)> onKey);

/// Marks the key of `letter` on `heatmap` (a lighter "Selected" over it), and no other.
void Select(platform::GameObject& heatmap, const std::string& letter);

}  // namespace stats_heatmap
