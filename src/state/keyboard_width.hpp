// The on-screen keyboard's width as the player set it: a narrower board brings its keys
// closer together and makes them narrower, while every letter keeps its size and shape
// (the board is resized, never stretched).
#pragma once

#include "platform/object.hpp"

namespace keyboard_width {

/// The full width of the board, reference pixels: the 9:16 screen's.
inline constexpr float kFullWidth = 1080;

/// Makes `board` (an element of `kFullWidth` at full width) `scale` times as wide.
void Apply(platform::GameObject& board, float scale);
/// How wide `board` is now, as a share of the full width.
float Of(const platform::GameObject& board);

}  // namespace keyboard_width
