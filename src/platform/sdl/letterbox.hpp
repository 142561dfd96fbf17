// How the 1080 × 1920 reference canvas sits in the window's drawable pixels: scaled with
// its aspect kept and centred, with dark bars on the two free sides (pillarbox in a wide
// window, letterbox in a tall one). Pointer positions go back through the same mapping.
#pragma once

#include <algorithm>

#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace platform::sdl {

struct Letterbox {
    float x = 0, y = 0;  ///< output pixels of the canvas's top-left corner
    float scale = 1;     ///< output pixels per reference pixel

    static Letterbox Fit(int outputWidth, int outputHeight) {
        Letterbox lb;
        const float w = static_cast<float>(std::max(outputWidth, 1));
        const float h = static_cast<float>(std::max(outputHeight, 1));
        lb.scale = std::min(w / Ui::kReferenceWidth, h / Ui::kReferenceHeight);
        lb.x = (w - Ui::kReferenceWidth * lb.scale) / 2;
        lb.y = (h - Ui::kReferenceHeight * lb.scale) / 2;
        return lb;
    }
    float width() const { return Ui::kReferenceWidth * scale; }
    float height() const { return Ui::kReferenceHeight * scale; }
    Vec2 ToCanvas(Vec2 output) const { return {(output.x - x) / scale, (output.y - y) / scale}; }
    Vec2 ToOutput(Vec2 canvas) const { return {x + canvas.x * scale, y + canvas.y * scale}; }
};

}  // namespace platform::sdl
