/*
 * Lays out the game's UI, finds what lies under a pointer and turns pointer and key input into
 * button clicks and slider changes. PlacementOf and RectOf work a placement out from the canvas
 * down through each parent, afresh on every call. PointerDown records the object hit for its
 * pointer, and PointerMove and PointerUp act on that object, wherever the pointer has gone, until
 * the release removes the record. HitTest and Key share the scratch list canvases_, which each
 * refills before use.
 */
#include "platform/ui.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/insertion_sort.hpp"
#include "platform/screen_shape.hpp"

namespace platform {

// --- elements ----------------------------------------------------------------------

void RectTransform::Fill(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With stretched anchors the size is added to the parent's: a margin of 10 in a parent 200
    // wide gives 200 - 20 = 180, and the centred pivot leaves 10 on each side.
    size = {-2 * margin, -2 * margin};
    offset = {};
}

void RectTransform::Place(Vec2 anchor, Vec2 sizePx, Vec2 offsetPx, Vec2 pivotFrac) {
    // Equal anchors make an empty anchor box, so sizePx is the whole size and does not follow the
    // parent's.
    anchorMin = anchorMax = anchor;
    size = sizePx;
    offset = offsetPx;
    pivot = pivotFrac;
}

Vec2 Canvas::pixelSize() const {
    if (mode == Mode::World) return {worldSize.x * pixelsPerUnit, worldSize.y * pixelsPerUnit};
    return engine().screenShape().canvasSize();
}

void Button::Press() {
    if (!interactable || gameObject().isDestroyed() || !gameObject().activeInHierarchy()) return;
    // Set before the handler runs: if the handler hides the button, OnHide's reset must come last.
    ShowPressed(0.12f);
    if (onClick) onClick();
}

void Button::ShowPressed(float seconds) {
    pressedUntil_ = seconds;
    WakeForFrames();
}

void Button::OnFrame() {
    // Unscaled time lets the pressed look end even while game time stands still. The clamp below
    // makes the test for exactly 0 work: 0.02 left less a frame of 0.05 becomes 0, not -0.03.
    if (pressedUntil_ > 0) pressedUntil_ -= engine().time().unscaledDeltaTime;
    if (pressedUntil_ < 0) pressedUntil_ = 0;
    if (pressedUntil_ == 0) RestFromFrames();  // until the next tap
}

void Button::OnHide() {
    // Also cancels a click under way: PointerUp then finds pointerDown_ false.
    pointerDown_ = false;
    pressedUntil_ = 0;
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    // Compares the clamped value, so pushing a slider past an end it already rests at notifies
    // nobody.
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp needs ordered bounds; the inner max gives it minValue for both when the range is
    // inverted.
    value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
    UpdateVisuals();
}

float Slider::normalized() const {
    if (maxValue <= minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const float n = normalized();
    if (RectTransform* rt = fill.get()) rt->anchorMax.x = n;
    // Both handle anchors move together, so the handle keeps its width, while the fill stretches
    // by its right anchor alone.
    if (RectTransform* rt = handle.get()) rt->anchorMin.x = rt->anchorMax.x = n;
}

void Slider::OnHide() { dragging_ = false; }

UiAnimation::Key UiAnimation::Current() const {
    // Keys must be in ascending time. Before the first key and after the last, that key's values
    // hold.
    if (keys.empty()) return {};
    if (elapsed_ <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (elapsed_ <= b.time) {
            const float span = b.time - a.time;
            // With keys at 0, 1 and 3 and 2 elapsed, the segment is 1 to 3 and t is (2 - 1) / (3 -
            // 1) = 0.5.
            const float t = span > 0 ? (elapsed_ - a.time) / span : 1;
            return {elapsed_,
                    Lerp(a.scale, b.scale, t),
                    Lerp(a.alpha, b.alpha, t),
                    {Lerp(a.offset.x, b.offset.x, t), Lerp(a.offset.y, b.offset.y, t)}};
        }
    }
    return keys.back();
}

void UiAnimation::OnFrame() {
    const Time& t = engine().time();
    elapsed_ += (useGameTime ? t.deltaTime : t.unscaledDeltaTime) * speed;
    const float length = keys.empty() ? 0 : keys.back().time;
    // Takes off whole loops at once, so a long frame still lands inside: length 2 and elapsed 5.5
    // leave 5.5 - 2 * 2 = 1.5.
    if (loop && length > 0 && elapsed_ > length)
        elapsed_ -= length * static_cast<float>(static_cast<int>(elapsed_ / length));
}

// --- layout ------------------------------------------------------------------------

Ui::Ui(Engine& engine) : engine_(engine) {}

Canvas* Ui::CanvasOf(const GameObject& obj) const {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Ui::Placement Ui::CanvasPlacement(const Canvas& canvas) {
    const Vec2 size = canvas.pixelSize();
    Placement p;
    p.rect = {0, 0, size.x, size.y};
    return p;
}

Ui::Placement Ui::ChildPlacement(const Placement& parent, const GameObject& child,
                                 bool withAnimations) {
    // Without a RectTransform an object fills its parent.
    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, size{}, offset{};
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        size = rt->size;
        offset = rt->offset;
    }
    float animScale = 1, alpha = 1;
    Vec2 animOffset{};
    if (withAnimations) {
        if (const auto* anim = child.GetComponent<UiAnimation>()) {
            const UiAnimation::Key k = anim->Current();
            animScale = k.scale;
            alpha = k.alpha;
            animOffset = k.offset;
        }
    }
    const Rect& pr = parent.rect;
    // Anchors are fractions, so the anchor box is found in canvas pixels directly; pixel
    // sizes and offsets are in the parent's units and take the parent's scale.
    const float ax0 = pr.x + anchorMin.x * pr.w, ax1 = pr.x + anchorMax.x * pr.w;
    const float ay0 = pr.y + anchorMin.y * pr.h, ay1 = pr.y + anchorMax.y * pr.h;
    // In a parent at x 0, 400 wide with scale 2, a size of 100 anchored at 0.5 gives w = 200 and,
    // with a centred pivot, px = 200.
    const float w = (ax1 - ax0) + size.x * parent.scale.x;
    const float h = (ay1 - ay0) + size.y * parent.scale.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + (offset.x + animOffset.x) * parent.scale.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + (offset.y + animOffset.y) * parent.scale.y;
    const Vec3 ls = child.transform().localScale();
    const float sx = ls.x * animScale, sy = ls.y * animScale;
    Placement out;
    // Scaling works about the pivot, which stays put: in the example above a local scale of 0.5
    // gives x = 200 - 50 = 150 and a width of 100.
    out.rect = {px - w * sx * pivot.x, py - h * sy * pivot.y, w * sx, h * sy};
    out.scale = {parent.scale.x * sx, parent.scale.y * sy};
    out.alpha = parent.alpha * alpha;
    return out;
}

Ui::Placement Ui::Place(const GameObject& obj, bool withAnimations) const {
    // From the canvas (or the root, taken as a screen canvas) down to obj.
    if (const auto* canvas = obj.GetComponent<Canvas>()) return CanvasPlacement(*canvas);
    Placement parent;
    if (const Transform* up = obj.transform().parent()) {
        parent = Place(up->gameObject(), withAnimations);
    } else {
        const Vec2 screen = engine_.screenShape().canvasSize();
        parent.rect = {0, 0, screen.x, screen.y};
    }
    return ChildPlacement(parent, obj, withAnimations);
}

// Leaves animations out, giving the resting layout; PlacementOf includes them, as the pointer code
// needs.
Rect Ui::RectOf(const RectTransform& rt) const { return Place(rt.gameObject(), false).rect; }

Ui::Placement Ui::PlacementOf(const GameObject& obj) const { return Place(obj, true); }

// --- drawing order and hit testing ---------------------------------------------------

void Ui::CanvasesInDrawOrder(std::vector<Canvas*>& canvases) const {
    canvases.clear();
    for (GameObject* obj : engine_.Objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        if (auto* c = obj->GetComponent<Canvas>()) canvases.push_back(c);
    }
    InsertionSort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aw = a->mode == Canvas::Mode::World, bw = b->mode == Canvas::Mode::World;
        // World canvases sort first, below every screen canvas whatever their sortingOrder.
        if (aw != bw) return aw;
        return a->sortingOrder < b->sortingOrder;
    });
}

namespace {
// Buttons and sliders cover what lies below them even while not interactable.
bool TakesPointer(const GameObject& obj) {
    if (obj.GetComponent<Button>() || obj.GetComponent<Slider>()) return true;
    if (auto* img = obj.GetComponent<Image>()) return img->raycastTarget;
    return false;
}
}  // namespace

GameObject* Ui::HitTest(Vec2 p) const {
    auto& canvases = canvases_;
    CanvasesInDrawOrder(canvases);
    // Goes from the topmost canvas down and stops at the first with a hit. The result is the very
    // object hit, never an ancestor, so a label image over a button takes its presses unless
    // raycastTarget is off.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* canvas = *it;
        if (canvas->mode != Canvas::Mode::Screen) continue;
        const GameObject* top = nullptr;
        // Later in drawing order is on top, so the last element containing p wins.
        VisitCanvas(*canvas, [&](const GameObject& obj, const Placement& pl) {
            if (TakesPointer(obj) && pl.rect.Contains(p)) top = &obj;
        });
        if (top) return const_cast<GameObject*>(top);
    }
    return nullptr;
}

namespace {
void DragSlider(const Ui& ui, Slider& s, Vec2 p) {
    const Rect r = ui.PlacementOf(s.gameObject()).rect;
    // For a slider at x 100, 200 wide, p.x = 150 gives t = 0.25, which is 2.5 in a range of 0 to
    // 10. A slider without width goes to minValue.
    float t = r.w > 0 ? (p.x - r.x) / r.w : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}
}  // namespace

// The result points into pressed_, so it must not be used after an entry is added or removed.
Ui::Press* Ui::PressOf(int pointer) {
    for (Press& press : pressed_)
        if (press.pointer == pointer) return &press;
    return nullptr;
}

void Ui::PointerDown(Vec2 p, int pointer) {
    lastPress_ = p;
    GameObject* hit = HitTest(p);
    if (Press* press = PressOf(pointer)) {
        press->element.Reset(hit);
    } else {
        // A press that hit nothing is recorded too, with a null element. A repeated press of the
        // same pointer reuses its entry above, so there is one entry per pointer.
        pressed_.push_back({pointer, Ref<GameObject>(hit)});
    }
    if (!hit) return;
    if (auto* b = hit->GetComponent<Button>(); b && b->interactable) b->pointerDown_ = true;
    if (auto* s = hit->GetComponent<Slider>(); s && s->interactable) {
        s->dragging_ = true;
        DragSlider(*this, *s, p);
    }
}

void Ui::PointerMove(Vec2 p, int pointer) {
    Press* press = PressOf(pointer);
    if (!press) return;
    GameObject* obj = press->element.get();
    if (!obj) return;
    if (auto* s = obj->GetComponent<Slider>(); s && s->dragging_) DragSlider(*this, *s, p);
    // Sliding off the button lifts it and sliding back presses it again; a slider, by contrast,
    // keeps following outside its own rectangle.
    if (auto* b = obj->GetComponent<Button>(); b && b->interactable)
        b->pointerDown_ = HitTest(p) == obj;
}

void Ui::PointerUp(Vec2 p, int pointer) {
    Press* press = PressOf(pointer);
    if (!press) return;
    GameObject* obj = press->element.get();
    // Fills the gap with the last entry, as order does not matter here. obj was read first because
    // this overwrites the slot, and the entry is gone before any handler runs.
    if (press != &pressed_.back()) *press = std::move(pressed_.back());
    pressed_.pop_back();
    if (!obj) return;
    if (auto* s = obj->GetComponent<Slider>(); s && s->dragging_) {
        s->dragging_ = false;
        if (s->onRelease) s->onRelease();
    }
    if (auto* b = obj->GetComponent<Button>()) {
        const bool wasDown = b->pointerDown_;
        b->pointerDown_ = false;
        // A click needs the release to land on the same object, still topmost there, active and
        // interactable. The handler comes last, and the button is not touched after it.
        if (wasDown && b->interactable && obj->activeInHierarchy() && HitTest(p) == obj) {
            b->ShowPressed(0.08f);
            if (b->onClick) b->onClick();
        }
    }
}

bool Ui::Key(const KeyPress& key) {
    // The topmost visible bound button wins: the last one in drawing order.
    auto press = [&](auto match) {
        Button* found = nullptr;
        CanvasesInDrawOrder(canvases_);
        for (const Canvas* canvas : canvases_) {
            if (canvas->mode != Canvas::Mode::Screen) continue;
            VisitCanvas(*canvas, [&](const GameObject& obj, const Placement&) {
                auto* kb = obj.GetComponent<KeyBinding>();
                if (!kb || !match(*kb)) return;
                if (auto* b = obj.GetComponent<Button>(); b && b->interactable) found = b;
            });
        }
        // Pressed only after the walk is over, as the handler may change the objects or refill
        // canvases_.
        if (found) found->Press();
        return found != nullptr;
    };
    switch (key.kind) {
        case KeyPress::Kind::Escape:
            return press([](const KeyBinding& kb) { return kb.escape; });
        case KeyPress::Kind::FocusLost:
            return press([](const KeyBinding& kb) { return kb.focusLost; });
        case KeyPress::Kind::Backspace:
        case KeyPress::Kind::Other:
            return false;
        case KeyPress::Kind::Text:
            break;
    }
    // The typed letter is tried before the key's position, so one key presses at most one button
    // and counts once in typedKeys_. The empty checks keep unset bindings from matching.
    if (!key.text.empty() &&
        press([&](const KeyBinding& kb) { return !kb.letter.empty() && kb.letter == key.text; })) {
        ++typedKeys_;
        return true;
    }
    if (!key.position.empty() && press([&](const KeyBinding& kb) {
            return !kb.position.empty() && kb.position == key.position;
        })) {
        ++typedKeys_;
        return true;
    }
    return false;
}

}  // namespace platform
