// What the world looks like: the camera and sprites. The backend draws them; the engine
// only holds the model.
//
// World units: x to the right, y upwards. The camera is orthographic: on the 9:16 reference
// screen it shows 2 × orthographicSize world units of height around its world position and
// as much width as that allows (about 5.6 units). A world unit keeps its size in reference
// pixels on other shapes: a taller screen shows more world above (the bottom edge stays
// where it is, as the keyboard and the base do), a wider one more on both sides. A world
// point maps into screen canvas pixels (y down) through WorldToCanvas.
#pragma once

#include <string>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/screen_shape.hpp"
#include "platform/ui.hpp"

namespace platform {

class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5;
    Color background{0.04f, 0.05f, 0.12f, 1};
    /// Reference pixels between the screen's bottom edge and the world's reference bottom
    /// (what the 9:16 screen shows at its bottom edge): a layout with a taller keyboard
    /// raises the world by as much, so the base stays just above the keys.
    float bottomInset = 0;

    /// World units per reference pixel of the screen canvas.
    float UnitsPerPixel() const { return 2 * orthographicSize / Ui::kReferenceHeight; }
    /// A world point in screen canvas pixels (origin top left, y down).
    Vec2 WorldToCanvas(Vec3 world) const {
        const Vec3 c = transform().position();
        const float k = 1 / UnitsPerPixel();
        const Vec2 o = CanvasOfCameraPoint();
        return {o.x + (world.x - c.x) * k, o.y - (world.y - c.y) * k};
    }
    Vec3 CanvasToWorld(Vec2 p) const { return CanvasToWorldAt(p, transform().position()); }
    /// As if the camera stood at `c` (its resting place, say, while something shakes it).
    Vec3 CanvasToWorldAt(Vec2 p, Vec3 c) const {
        const float u = UnitsPerPixel();
        const Vec2 o = CanvasOfCameraPoint();
        return {c.x + (p.x - o.x) * u, c.y - (p.y - o.y) * u, 0};
    }
    /// The world rectangle the screen shows now: min is its bottom left corner.
    struct Visible {
        Vec2 min, max;
        float width() const { return max.x - min.x; }
        float height() const { return max.y - min.y; }
    };
    Visible VisibleWorld() const { return VisibleWorldAt(transform().position()); }
    /// What the screen would show with the camera at `c`.
    Visible VisibleWorldAt(Vec3 c) const {
        const Vec2 screen = ScreenShape::canvasSize();
        const Vec3 topLeft = CanvasToWorldAt({0, 0}, c);
        const Vec3 bottomRight = CanvasToWorldAt(screen, c);
        return {{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}};
    }

private:
    /// Where the camera's own position appears on the screen canvas: centred across,
    /// and as far above the bottom edge (plus the inset) as on the 9:16 reference screen.
    Vec2 CanvasOfCameraPoint() const {
        const Vec2 screen = ScreenShape::canvasSize();
        return {screen.x / 2, screen.y - Ui::kReferenceHeight / 2 - bottomInset};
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
