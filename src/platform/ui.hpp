// The UI model: canvases, rectangles anchored to their parent, labels, images, buttons,
// sliders, animations, and the key bindings of on-screen keys. The engine owns the
// layout, hit testing and input; the backend only draws what the model says.
//
// Coordinates: a screen canvas is 1080 × 1920 reference pixels at 9:16, origin at the top
// left, y growing downwards; other window shapes make it taller or wider (screen_shape.hpp),
// so elements anchored to an edge follow that edge. The backend scales that rectangle to the
// window and converts pointer positions into it. A world
// canvas is a small rectangle of `worldSize` world units centred on its object, drawn with
// the world (ships' words follow their ships); inside it, 1 world unit = pixelsPerUnit px.
//
// Layout: an element's rectangle comes from its parent's (anchors, pivot, size, offset). Its
// transform's local scale scales the element and everything inside it around its pivot
// (sizes, offsets and text of its children too), as a scaled panel of keys shrinks its keys.
// A UiAnimation on the element adds its current scale (around the pivot), offset and alpha
// on top, for the element and its children. An object under a canvas without a
// RectTransform fills its parent.
//
// Drawing order: world sprites and world canvases by sortingOrder (ties: creation order),
// then screen canvases by sortingOrder; inside a canvas, depth first in hierarchy order
// (a parent before its children, siblings in order). A canvas nested in another is drawn
// as a canvas of its own, not as part of its parent's tree. Hit testing is the reverse: the
// topmost visible element that takes pointers (a Button, a Slider, or an Image with
// raycastTarget) wins, so a button covered by a panel does not fire. Hit testing uses the
// rectangles as drawn (animations included), so an element is hit where it is seen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/screen_shape.hpp"

namespace platform {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

/// Where an element sits inside its parent's rectangle (the canvas, or the parent
/// element). See the layout rules at the top of this file.
class RectTransform : public Component {
public:
    /// Anchor box corners as fractions of the parent rectangle; (0,0) top left.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rectangle that `offset` places, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    /// Reference pixels added to the anchor box's size (with equal anchors: the size).
    Vec2 size{100, 100};
    /// Reference pixels from the anchor point to the pivot (+x right, +y down).
    Vec2 offset{};

    /// Helpers for recipes.
    void Fill(float margin = 0);  ///< stretch over the parent, `margin` px inside
    void Place(Vec2 anchor, Vec2 sizePx, Vec2 offsetPx = {}, Vec2 pivotFrac = {0.5f, 0.5f});
};

class Canvas : public Component {
public:
    enum class Mode { Screen, World };
    Mode mode = Mode::Screen;
    int sortingOrder = 0;
    /// World mode: the canvas rectangle in world units, centred on the object (scaled by
    /// the object's lossy scale).
    Vec2 worldSize{2, 0.6f};
    /// World mode: reference pixels per world unit inside the canvas.
    float pixelsPerUnit = 100;

    /// The canvas rectangle in its own pixels: the engine's screen shape for a screen canvas.
    Vec2 pixelSize() const;
};

enum class Align { Start, Center, End };

class Label : public Component {
public:
    /// Longer texts are drawn up to this many characters (code points).
    static constexpr int kMaxChars = 500;

    std::string text;     ///< UTF-8
    float fontSize = 48;  ///< reference pixels (the font's line height is about 1.16 × this)
    Color color{1, 1, 1, 1};
    Align horizontal = Align::Center;
    Align vertical = Align::Center;
    bool wrap = false;  ///< wrap at word boundaries to the rectangle's width
    bool bold = false;
    /// Shrinks the font (down to half) until the text fits its rectangle.
    bool shrinkToFit = true;
};

class Image : public Component {
public:
    /// Name of a picture (assets/pictures/<name>.svg); empty: a plain rectangle of `color`
    /// (rounded by cornerRadius). A missing picture is drawn as a placeholder.
    std::string picture;
    Color color{1, 1, 1, 1};
    /// Takes pointer hits (a panel that covers what lies below).
    bool raycastTarget = false;
    /// Rounded corners for plain rectangles, reference pixels.
    float cornerRadius = 0;
    /// Keep the picture's aspect inside the rectangle (centred).
    bool preserveAspect = true;
};

/// A button: `onClick` runs when a press that began on it ends on it (or at once for a
/// tap from the keyboard or a code-driven player). While pressed, its Image (on the same
/// object) is drawn with `pressedColor` multiplied in; while not interactable, with
/// `disabledColor`. A button that is not interactable still covers what lies below it.
class Button : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    bool pressed() const { return pressedUntil_ > 0 || pointerDown_; }
    /// A tap: shows the pressed look for a moment and runs onClick. Does nothing when the
    /// button is hidden, destroyed or not interactable.
    void Press();

    void OnFrame() override;
    void OnHide() override;

private:
    friend class Ui;
    /// The pressed look for `seconds` of real time.
    void ShowPressed(float seconds);
    bool pointerDown_ = false;
    float pressedUntil_ = 0;  // real seconds of pressed look left after a tap
};

/// A horizontal slider. Setting the value clamps it to [minValue, maxValue] and, when it
/// changed, calls onValueChanged (also for values set by code). Dragging calls
/// onValueChanged as the value moves and onRelease once when the pointer is let go.
/// Its `fill` and `handle` (usually children) follow the value: the fill's anchorMax.x and
/// the handle's anchors' x are set to normalized() (when the value is set, and each late
/// frame, which catches changes of min and max).
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    std::function<void(float)> onValueChanged;
    std::function<void()> onRelease;
    Ref<RectTransform> fill;    ///< stretched from the left edge to the value
    Ref<RectTransform> handle;  ///< placed at the value

    float value() const { return value_; }
    void SetValue(float v);
    /// Without notification.
    void SetValueWithoutNotify(float v);
    /// 0..1 position of the value between min and max.
    float normalized() const;
    bool dragging() const { return dragging_; }
    /// Lays out the fill and the handle by the value.
    void UpdateVisuals();

    void OnLateFrame() override { UpdateVisuals(); }
    void OnHide() override;

private:
    friend class Ui;
    float value_ = 0;
    bool dragging_ = false;
};

/// Keyframed scale, alpha and offset applied on top of the element (and its children)
/// when drawn and hit-tested. Restarts each time its object appears. `speed` scales
/// playback.
class UiAnimation : public Component {
public:
    struct Key {
        float time = 0;  ///< seconds
        float scale = 1;
        float alpha = 1;
        Vec2 offset{};  ///< reference pixels
    };
    std::vector<Key> keys;
    bool loop = false;
    float speed = 1;
    /// Game time (true) or real time (false, e.g. menus during the pause).
    bool useGameTime = true;

    float elapsed() const { return elapsed_; }
    Key Current() const;  ///< interpolated at elapsed(); identity without keys
    void Restart() { elapsed_ = 0; }

    void OnAppear() override { Restart(); }
    void OnFrame() override;

private:
    float elapsed_ = 0;
};

/// Binds a physical key to the button on the same object. `letter` is the key's letter;
/// `position` the character printed on the same key position of a US layout (for
/// Russian "к" it is "r", for "х" it is "["), so that a player whose system layout differs
/// still types the right letter. `escape`: Escape (or a phone's back button) presses this
/// button. `focusLost`: losing the window focus presses it (the battle's pause control).
class KeyBinding : public Component {
public:
    std::string letter;
    std::string position;
    bool escape = false;
    bool focusLost = false;
};

class Engine;
struct KeyPress;

class Ui {
public:
    /// The screen canvas at 9:16; ScreenShape gives its size for the window's shape.
    static constexpr float kReferenceWidth = ScreenShape::kBaseWidth;
    static constexpr float kReferenceHeight = ScreenShape::kBaseHeight;

    /// Where an element is drawn, in its canvas's pixels.
    struct Placement {
        Rect rect;         ///< with transform scales and animations
        Vec2 scale{1, 1};  ///< canvas pixels per element pixel (transform × animation scales)
        float alpha = 1;   ///< product of the animations' alphas
    };

    explicit Ui(Engine& engine);

    /// The element's rectangle in its canvas's pixels (screen: reference pixels; world:
    /// canvas-local pixels), before animations, with transform scales applied.
    Rect RectOf(const RectTransform& rt) const;
    /// The element as drawn (animations included).
    Placement PlacementOf(const GameObject& obj) const;
    /// The placement of a canvas's own rectangle.
    static Placement CanvasPlacement(const Canvas& canvas);
    /// One step down the tree: `child` inside a parent placed at `parent`.
    static Placement ChildPlacement(const Placement& parent, const GameObject& child,
                                    bool withAnimations = true);
    /// The canvas an element belongs to (its nearest ancestor with a Canvas), or nullptr.
    Canvas* CanvasOf(const GameObject& obj) const;
    /// Visits the canvas's visible elements in drawing order (the canvas object first), with
    /// their placements; nested canvases are left out (they are canvases of their own).
    /// `fn(const GameObject&, const Placement&)`.
    template <class Fn>
    static void VisitCanvas(const Canvas& canvas, Fn&& fn) {
        VisitTree(canvas.gameObject(), CanvasPlacement(canvas), true, fn);
    }

    /// Visible canvases in drawing order (world ones first), written into `out` (whose room
    /// is kept from call to call).
    void CanvasesInDrawOrder(std::vector<Canvas*>& out) const;
    /// The topmost visible element at `p` (screen canvas pixels) that takes pointers.
    GameObject* HitTest(Vec2 p) const;
    /// Where the last press began, canvas pixels (a button that cares where it was tapped).
    Vec2 lastPressPoint() const { return lastPress_; }
    /// Letter keys of a keyboard (not taps) that pressed a button so far.
    std::uint64_t typedKeys() const { return typedKeys_; }

    // Input (the engine delivers queued events here in frame step 2). `pointer` tells
    // fingers apart (several keys can be held at once on a touch screen); the mouse is 0.
    void PointerDown(Vec2 p, int pointer = 0);
    void PointerMove(Vec2 p, int pointer = 0);
    void PointerUp(Vec2 p, int pointer = 0);
    /// Presses the button bound to the key, if a visible one exists; true if one did.
    bool Key(const KeyPress& key);

private:
    Placement Place(const GameObject& obj, bool withAnimations) const;
    template <class Fn>
    static void VisitTree(const GameObject& obj, const Placement& placement, bool isRoot, Fn& fn) {
        if (obj.isDestroyed() || !obj.activeSelf()) return;
        if (!isRoot && obj.GetComponent<Canvas>()) return;
        fn(obj, placement);
        for (Transform* child : obj.transform().children()) {
            const GameObject& c = child->gameObject();
            if (c.isDestroyed() || !c.activeSelf()) continue;
            VisitTree(c, ChildPlacement(placement, c), false, fn);
        }
    }
    // The element each pointer's press began on, for the pointers that are down.
    struct Press {
        int pointer;
        Ref<GameObject> element;
    };
    Press* PressOf(int pointer);

    Engine& engine_;
    std::vector<Press> pressed_;
    Vec2 lastPress_{};
    std::uint64_t typedKeys_ = 0;
    mutable std::vector<Canvas*> canvases_;  // scratch of hit tests and key presses
};

}  // namespace platform
