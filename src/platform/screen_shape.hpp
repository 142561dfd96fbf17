// The screen canvas follows the window's shape, so that phones, tablets and desktop windows
// are filled without black bars. Portrait windows up to 9:16 keep the reference width of
// 1080 and grow taller (a 9:20 phone gets 1080 × 2400); wider windows keep the reference
// height of 1920 and grow wider (a 3:4 tablet gets 1440 × 1920, a 16:9 window 3413 × 1920).
// Shapes beyond 9:22 and 21:9 are fitted at those limits, with bars on the free sides.
//
// Each engine has one (its window's): set by the backend whenever the drawable size changes,
// and 1080 × 1920 until then (headless runs and tests).
#pragma once

#include "platform/math.hpp"

namespace platform {

class ScreenShape {
public:
    static constexpr float kBaseWidth = 1080;
    static constexpr float kBaseHeight = 1920;
    static constexpr float kTallest = 9.0f / 22;  ///< width / height
    static constexpr float kWidest = 21.0f / 9;
    /// From this shape on (width / height; 4:3 included) the screen is laid out as landscape.
    static constexpr float kLandscapeFrom = 1.3f;

    /// The screen canvas's size in reference pixels for a drawable of this many pixels.
    static Vec2 CanvasSizeFor(float widthPx, float heightPx);
    /// The current screen canvas size in reference pixels.
    Vec2 canvasSize() const { return current_; }
    bool landscape() const { return current_.x >= current_.y * kLandscapeFrom; }
    /// Adopts a drawable size; true when the canvas size changed. Each change bumps
    /// `changes()`, so that layouts that depend on the shape can follow it.
    bool Set(float widthPx, float heightPx);
    unsigned changes() const { return changes_; }
    /// Back to the reference shape (the window has gone).
    void Reset();

private:
    Vec2 current_{kBaseWidth, kBaseHeight};
    unsigned changes_ = 0;
};

}  // namespace platform
