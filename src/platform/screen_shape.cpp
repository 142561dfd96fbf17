/*
 * Derives the canvas size from the drawable's proportions and keeps it as shared state, with a
 * counter that tells layouts when to follow.
 */
#include "platform/screen_shape.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

Vec2 ScreenShape::CanvasSizeFor(float widthPx, float heightPx) {
    // The negated tests catch NaN as well as zero and negative sizes.
    if (!(widthPx > 0) || !(heightPx > 0)) return {kBaseWidth, kBaseHeight};
    // For example, 1000 × 3000 is clamped to 9:22 and gives 1080 × 2640.
    const float aspect = std::clamp(widthPx / heightPx, kTallest, kWidest);
    if (aspect <= kBaseWidth / kBaseHeight) return {kBaseWidth, std::round(kBaseWidth / aspect)};
    return {std::round(kBaseHeight * aspect), kBaseHeight};
}

bool ScreenShape::Set(float widthPx, float heightPx) {
    const Vec2 next = CanvasSizeFor(widthPx, heightPx);
    if (next.x == current_.x && next.y == current_.y) return false;
    current_ = next;
    ++changes_;
    return true;
}

void ScreenShape::Reset() {
    current_ = {kBaseWidth, kBaseHeight};
    ++changes_;
}

}  // namespace platform
