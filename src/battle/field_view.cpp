#include "battle/field_view.hpp"

#include <algorithm>

#include "battle/battle_field.hpp"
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
    const float perPixel = std::max(battle_field::kWidth / room.w, battle_field::kHeight / room.h);
    const Vec2 screen = engine().screenShape().canvasSize();
    const float half = Ui::kReferenceHeight / 2;
    // The camera's point sits `half` reference pixels above the bottom edge, raised by the
    // inset: put the field's lower edge on the room's lower edge.
    camera->orthographicSize = perPixel * half;
    camera->bottomInset =
        screen.y - half - (room.y + room.h) - (battle_field::kBottom - rest_.y) / perPixel;
}
