// The battle field: a fixed rectangle of the world in which the battle is played, the same
// on every screen. The rules read only this rectangle, never what the camera shows: ships
// enter at its top edge, fly straight down their lanes to the base line and are in play
// while their words are inside it. The camera fits the whole field between the display's
// band and the keyboard (battle/field_view), so a wider or taller window shows more
// scenery around the same battle.
//
// Pack ships spread over the width in lanes and fly straight down, each to its own point
// on the base line; a big ship keeps a column of its own at the field's side, and the ships
// it launches fly down that column. Words too wide for their lane are drawn smaller.
#pragma once

#include "battle/layout.hpp"

class Wordship;

namespace battle_field {

/// The field's edges, world units. Its width is the 9:16 reference screen's; its lower
/// edge is where the keyboard's top edge is drawn; its height gives a ship of the first
/// level about 11.4 s from entering to reaching the base.
inline constexpr float kLeft = -2.8125f;
inline constexpr float kRight = 2.8125f;
inline constexpr float kBottom = -2.1875f;
inline constexpr float kTop = 5.28f;
inline constexpr float kWidth = kRight - kLeft;
inline constexpr float kHeight = kTop - kBottom;

/// Kept free at each side of the field, world units.
inline constexpr float kEdgeMargin = 0.08f;
/// Kept free between two neighbouring words' plates, world units.
inline constexpr float kPlateGap = 0.16f;
/// The widest a big ship's column gets, and its share of a narrow field.
inline constexpr float kBigColumnWidth = 2.0f;
inline constexpr float kBigColumnShare = 0.36f;
/// How far apart along their paths the ships of one pack enter, world units: they reach
/// the base one after another, so an ignored pack costs its lives one by one.
inline constexpr float kPackSpacing = 0.8f;

/// A stretch of the field from `min` to `max` (world x).
struct Span {
    float min = 0;
    float max = 0;
    float width() const { return max - min; }
};

/// The field across.
inline constexpr Span kAcross{kLeft, kRight};

/// The width a big ship's column takes on the field.
float BigColumnWidth();
/// The widest stretch of the field that no live big ship's column takes.
Span FreeSpan();

/// Puts `ship` in the lane of `laneWidth` around `centre` at height `y`: its word drawn
/// small enough for the lane, `jitter` added to its place as far as the lane allows (and
/// never so far that its word leaves the field), and its point on the base line straight
/// below.
void PlaceInLane(Wordship& ship, float centre, float laneWidth, float jitter, float y);

/// Raises or lowers `ship` so that the top of its word's plate is `above` world units over
/// the field's top edge: 0 enters it now, more enters it later.
void EnterFromTop(Wordship& ship, float above = 0);

}  // namespace battle_field
