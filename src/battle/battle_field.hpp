// Where ships may fly: the visible width of the battle field, taken from the battle's
// camera (its height and the screen's shape), and the lanes that keep ships' words apart.
// Pack ships spread over the width in lanes and fly straight down, each to its own point
// on the base line; a big ship keeps a column of its own at the field's side, and the ships
// it launches fly down that column. Words too wide for their lane are drawn smaller.
#pragma once

#include "platform/engine.hpp"

class Wordship;

namespace battle_field {

/// Kept free at each side of the field, world units.
inline constexpr float kEdgeMargin = 0.08f;
/// Kept free between two neighbouring words' plates, world units.
inline constexpr float kPlateGap = 0.16f;
/// The widest a big ship's column gets, and its share of a narrow field.
inline constexpr float kBigColumnWidth = 2.0f;
inline constexpr float kBigColumnShare = 0.36f;

/// A stretch of the field from `min` to `max` (world x).
struct Span {
    float min = 0;
    float max = 0;
    float width() const { return max - min; }
};

/// What the screen shows of the field across, world x, centred on the base: as wide as the
/// scene's camera sees (the screen's shape decides), or the 9:16 reference screen's when
/// there is none.
Span VisibleSpan(const platform::Engine& engine);

/// The width a big ship's column takes on a field this wide.
float BigColumnWidth(float fieldWidth);
/// The widest stretch of the field that no live big ship's column takes.
Span FreeSpan(const platform::Engine& engine);

/// Puts `ship` in the lane of `laneWidth` around `centre` at height `y`: its word drawn
/// small enough for the lane, `jitter` added to its place as far as the lane allows, and
/// its point on the base line straight below. True when its word fits the lane.
bool PlaceInLane(Wordship& ship, float centre, float laneWidth, float jitter, float y);

}  // namespace battle_field
