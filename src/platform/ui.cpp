#include "platform/ui.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace platform {

// --- elements ----------------------------------------------------------------------

void RectTransform::Fill(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    size = {-2 * margin, -2 * margin};
    offset = {};
}

void RectTransform::Place(Vec2 anchor, Vec2 sizePx, Vec2 offsetPx, Vec2 pivotFrac) {
    anchorMin = anchorMax = anchor;
    size = sizePx;
    offset = offsetPx;
    pivot = pivotFrac;
}

void Button::Press() {
    if (!interactable || gameObject().isDestroyed() || !gameObject().activeInHierarchy()) return;
    pressedUntil_ = 0.12f;
    if (onClick) onClick();
}

void Button::OnFrame() {
    if (pressedUntil_ > 0) pressedUntil_ -= engine().time().unscaledDeltaTime;
    if (pressedUntil_ < 0) pressedUntil_ = 0;
}

void Button::OnHide() {
    pointerDown_ = false;
    pressedUntil_ = 0;
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
}

float Slider::normalized() const {
    if (maxValue <= minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

UiAnimation::Key UiAnimation::Current() const {
    if (keys.empty()) return {};
    if (elapsed_ <= keys.front().time) return keys.front();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (elapsed_ <= b.time) {
            const float span = b.time - a.time;
            const float t = span > 0 ? (elapsed_ - a.time) / span : 1;
            return {elapsed_, Lerp(a.scale, b.scale, t), Lerp(a.alpha, b.alpha, t),
                    {Lerp(a.offset.x, b.offset.x, t), Lerp(a.offset.y, b.offset.y, t)}};
        }
    }
    return keys.back();
}

void UiAnimation::OnFrame() {
    const Time& t = engine().time();
    elapsed_ += (useGameTime ? t.deltaTime : t.unscaledDeltaTime) * speed;
    if (loop && !keys.empty() && keys.back().time > 0 && elapsed_ > keys.back().time)
        elapsed_ -= keys.back().time * static_cast<float>(static_cast<int>(elapsed_ / keys.back().time));
}

// --- layout ------------------------------------------------------------------------

Ui::Ui(Engine& engine) : engine_(engine) {}

Canvas* Ui::CanvasOf(const GameObject& obj) const {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect Ui::RectOf(const RectTransform& rt) const {
    const GameObject& obj = rt.gameObject();
    Rect parent;
    const Transform* parentT = obj.transform().parent();
    const Canvas* ownCanvas = obj.GetComponent<Canvas>();
    if (ownCanvas) {
        if (ownCanvas->mode == Canvas::Mode::World)
            return {0, 0, ownCanvas->worldSize.x * ownCanvas->pixelsPerUnit,
                    ownCanvas->worldSize.y * ownCanvas->pixelsPerUnit};
        return {0, 0, kReferenceWidth, kReferenceHeight};
    }
    if (parentT) {
        if (auto* prt = parentT->gameObject().GetComponent<RectTransform>()) {
            parent = RectOf(*prt);
        } else if (auto* pc = parentT->gameObject().GetComponent<Canvas>()) {
            parent = pc->mode == Canvas::Mode::World
                         ? Rect{0, 0, pc->worldSize.x * pc->pixelsPerUnit,
                                pc->worldSize.y * pc->pixelsPerUnit}
                         : Rect{0, 0, kReferenceWidth, kReferenceHeight};
        } else {
            parent = {0, 0, kReferenceWidth, kReferenceHeight};
        }
    } else {
        parent = {0, 0, kReferenceWidth, kReferenceHeight};
    }
    const float ax0 = parent.x + rt.anchorMin.x * parent.w;
    const float ay0 = parent.y + rt.anchorMin.y * parent.h;
    const float ax1 = parent.x + rt.anchorMax.x * parent.w;
    const float ay1 = parent.y + rt.anchorMax.y * parent.h;
    const float w = (ax1 - ax0) + rt.size.x;
    const float h = (ay1 - ay0) + rt.size.y;
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.offset.x;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.offset.y;
    // The element's own scale scales its rectangle around the pivot; children anchored by
    // fractions follow it (pixel sizes and offsets of children do not scale).
    const Vec3 s = obj.transform().localScale();
    const float fw = w * s.x, fh = h * s.y;
    return {px - fw * rt.pivot.x, py - fh * rt.pivot.y, fw, fh};
}

// --- drawing order and hit testing ---------------------------------------------------

std::vector<Canvas*> Ui::CanvasesInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (GameObject* obj : engine_.Objects()) {
        if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
        if (auto* c = obj->GetComponent<Canvas>()) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        const bool aw = a->mode == Canvas::Mode::World, bw = b->mode == Canvas::Mode::World;
        if (aw != bw) return aw;
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

namespace {
bool TakesPointer(const GameObject& obj) {
    if (auto* b = obj.GetComponent<Button>()) return b->interactable;
    if (auto* s = obj.GetComponent<Slider>()) return s->interactable;
    if (auto* img = obj.GetComponent<Image>()) return img->raycastTarget;
    return false;
}

// Visits the element tree of a canvas in drawing order.
void Walk(const GameObject& obj, std::vector<const GameObject*>& out) {
    if (obj.isDestroyed() || !obj.activeSelf()) return;
    out.push_back(&obj);
    for (Transform* child : obj.transform().children()) Walk(child->gameObject(), out);
}
}  // namespace

GameObject* Ui::HitTest(Vec2 p) const {
    auto canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->mode != Canvas::Mode::Screen) continue;
        std::vector<const GameObject*> order;
        Walk(canvas->gameObject(), order);
        for (auto e = order.rbegin(); e != order.rend(); ++e) {
            const GameObject* obj = *e;
            auto* rt = obj->GetComponent<RectTransform>();
            if (!rt || !TakesPointer(*obj)) continue;
            if (RectOf(*rt).Contains(p)) return const_cast<GameObject*>(obj);
        }
    }
    return nullptr;
}

namespace {
void DragSlider(Ui& ui, Slider& s, Vec2 p) {
    auto* rt = s.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = ui.RectOf(*rt);
    float t = r.w > 0 ? (p.x - r.x) / r.w : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    s.SetValue(s.minValue + t * (s.maxValue - s.minValue));
}
}  // namespace

void Ui::PointerDown(Vec2 p) {
    GameObject* hit = HitTest(p);
    pressed_.Reset(hit);
    if (!hit) return;
    if (auto* b = hit->GetComponent<Button>()) b->pointerDown_ = true;
    if (auto* s = hit->GetComponent<Slider>()) {
        s->dragging_ = true;
        DragSlider(*this, *s, p);
    }
}

void Ui::PointerMove(Vec2 p) {
    GameObject* obj = pressed_.get();
    if (!obj) return;
    if (auto* s = obj->GetComponent<Slider>(); s && s->dragging_) DragSlider(*this, *s, p);
    if (auto* b = obj->GetComponent<Button>()) b->pointerDown_ = HitTest(p) == obj;
}

void Ui::PointerUp(Vec2 p) {
    GameObject* obj = pressed_.get();
    pressed_.Reset();
    if (!obj) return;
    if (auto* s = obj->GetComponent<Slider>(); s && s->dragging_) {
        s->dragging_ = false;
        if (s->onRelease) s->onRelease();
    }
    if (auto* b = obj->GetComponent<Button>()) {
        const bool wasDown = b->pointerDown_;
        b->pointerDown_ = false;
        if (wasDown && HitTest(p) == obj && b->interactable && b->onClick) {
            b->pressedUntil_ = 0.08f;
            b->onClick();
        }
    }
}

bool Ui::Key(const KeyPress& key) {
    auto visible = [](GameObject* obj) { return !obj->isDestroyed() && obj->activeInHierarchy(); };
    auto press = [&](auto match) {
        Button* found = nullptr;
        for (GameObject* obj : engine_.Objects()) {
            if (!visible(obj)) continue;
            auto* kb = obj->GetComponent<KeyBinding>();
            auto* b = obj->GetComponent<Button>();
            if (kb && b && b->interactable && match(*kb)) found = b;  // the last (topmost) wins
        }
        if (found) found->Press();
        return found != nullptr;
    };
    if (key.kind == KeyPress::Kind::Escape) return press([](const KeyBinding& kb) { return kb.escape; });
    if (key.kind != KeyPress::Kind::Text) return false;
    if (!key.text.empty() && press([&](const KeyBinding& kb) { return kb.letter == key.text; }))
        return true;
    if (!key.position.empty())
        return press([&](const KeyBinding& kb) { return !kb.position.empty() && kb.position == key.position; });
    return false;
}

}  // namespace platform
