#include "battle/stay_above_screen.hpp"

void StayAboveScreen::Follow() {
    const platform::Camera* cam = camera.get();
    if (!cam) return;
    const float top = cam->VisibleWorld().max.y + margin;
    const platform::Vec3 at = transform().position();
    if (at.y != top) transform().SetPosition({at.x, top, at.z});
}
