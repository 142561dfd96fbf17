#include "battle/field_view.hpp"

#include <algorithm>

#include "battle/battle_field.hpp"
#include "battle/layout.hpp"
#include "platform/engine.hpp"
#include "platform/screen_shape.hpp"

using namespace platform;

void FieldView::OnStart() {
    rest_ = transform().position();
    Fit();
}

Rect FieldView::Room() const {
    const Vec2 screen = engine().screenShape().canvasSize();
    const Ui& ui = engine().ui();
    float top = 0, bottom = screen.y;
    if (const GameObject* b = band.get(); b && b->activeInHierarchy()) {
        const Rect r = ui.PlacementOf(*b).rect;
        top = std::clamp(r.y + r.h, 0.0f, screen.y);
    }
    if (const GameObject* k = keyboard.get(); k && k->activeInHierarchy())
        bottom = std::clamp(ui.PlacementOf(*k).rect.y, top, screen.y);
    return {0, top, screen.x, std::max(1.0f, bottom - top)};
}

void FieldView::Fit() {
    auto* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    const Rect room = Room();
    const Vec2 screen = engine().screenShape().canvasSize();
    // With nothing below the field (the keys folded away) the base is shown whole: the
    // fitted rectangle reaches down to the lowest point of its pictures.
    const bool keysBelow = room.y + room.h < screen.y - 0.5f;
    const float bottom = keysBelow ? battle_field::kBottom : layout::kBaseDrawnBottom;
    const float height = battle_field::kTop - bottom;
    const float perPixel = std::max(battle_field::kWidth / room.w, height / room.h);
    const float half = Ui::kReferenceHeight / 2;
    // The camera's point sits `half` reference pixels above the bottom edge, raised by the
    // inset: put the fitted rectangle's lower edge on the room's lower edge.
    camera->orthographicSize = perPixel * half;
    camera->bottomInset = screen.y - half - (room.y + room.h) - (bottom - rest_.y) / perPixel;
}
