// What the world looks like: the camera and sprites. The backend draws them; the engine
// only holds the model.
//
// World units: x to the right, y upwards. The camera is orthographic: it shows
// 2 × orthographicSize world units of height around its world position, and as much width
// as the screen canvas's 9:16 reference rectangle allows (about 5.6 units). A world point
// maps into screen canvas pixels (1080 × 1920, y down) through WorldToCanvas.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace platform {

class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5;
    Color background{0.04f, 0.05f, 0.12f, 1};

    /// World units per reference pixel of the screen canvas.
    float UnitsPerPixel() const { return 2 * orthographicSize / Ui::kReferenceHeight; }
    /// A world point in screen canvas pixels (1080 × 1920, origin top left, y down).
    Vec2 WorldToCanvas(Vec3 world) const {
        const Vec3 c = transform().position();
        const float k = 1 / UnitsPerPixel();
        return {Ui::kReferenceWidth / 2 + (world.x - c.x) * k,
                Ui::kReferenceHeight / 2 - (world.y - c.y) * k};
    }
    Vec3 CanvasToWorld(Vec2 p) const {
        const Vec3 c = transform().position();
        const float u = UnitsPerPixel();
        return {c.x + (p.x - Ui::kReferenceWidth / 2) * u,
                c.y - (p.y - Ui::kReferenceHeight / 2) * u, 0};
    }
};

/// An object's picture in the world: centred on the object and fitted, aspect kept, inside
/// `size` world units scaled by the transform's lossy scale (a negative scale mirrors it);
/// `color` multiplies its colours and alpha. An empty picture draws a plain rectangle.
class SpriteRenderer : public Component {
public:
    /// Name of a picture (assets/pictures/<name>.svg or one drawn in code).
    std::string picture;
    Vec2 size{1, 1};
    Color color{1, 1, 1, 1};
    /// Drawn after sprites with a lower order (ties: creation order).
    int sortingOrder = 0;
    /// Degrees, counter-clockwise; drawing only (the rules never rotate objects).
    float rotation = 0;
};

}  // namespace platform
