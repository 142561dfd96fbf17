// How the screen canvas sits in the window's drawable pixels: scaled with its aspect kept
// and centred. The canvas follows the window's shape (platform/screen_shape.hpp), so it
// fills the window; only shapes beyond 9:22 or 21:9 leave dark bars on the free sides.
// Pointer positions go back through the same mapping.
#pragma once

#include <algorithm>

#include "platform/math.hpp"
#include "platform/screen_shape.hpp"

namespace platform::sdl {

struct Letterbox {
    float x = 0, y = 0;  ///< output pixels of the canvas's top-left corner
    float scale = 1;     ///< output pixels per reference pixel
    Vec2 canvas{ScreenShape::kBaseWidth, ScreenShape::kBaseHeight};  ///< reference pixels

    static Letterbox Fit(int outputWidth, int outputHeight, Vec2 canvasSize) {
        Letterbox lb;
        lb.canvas = canvasSize;
        const float w = static_cast<float>(std::max(outputWidth, 1));
        const float h = static_cast<float>(std::max(outputHeight, 1));
        lb.scale = std::min(w / canvasSize.x, h / canvasSize.y);
        lb.x = (w - canvasSize.x * lb.scale) / 2;
        lb.y = (h - canvasSize.y * lb.scale) / 2;
        return lb;
    }
    float width() const { return canvas.x * scale; }
    float height() const { return canvas.y * scale; }
    Vec2 ToCanvas(Vec2 output) const { return {(output.x - x) / scale, (output.y - y) / scale}; }
    Vec2 ToOutput(Vec2 p) const { return {x + p.x * scale, y + p.y * scale}; }
};

}  // namespace platform::sdl
