/*
 * Sets the object's height afresh from the camera's resting view at creation and on each physics
 * step, changing y alone.
 */
#include "battle/stay_above_screen.hpp"

#include <algorithm>

#include "battle/camera_shake.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

void StayAboveScreen::Follow() {
    const platform::Camera* cam = camera.get();
    if (!cam) return;
    // Where the camera rests: a shake, drawn each frame, never moves where ships come from.
    const platform::Vec3 rest = CameraShake::RestingPositionOf(cam->transform());
    float top = cam->VisibleWorldAt(rest).max.y + margin;
    if (const platform::GameObject* c = cover.get(); c && c->activeInHierarchy()) {
        const platform::Rect r = engine().ui().PlacementOf(*c).rect;
        // Canvas y grows downwards, so y + h is the cover's lower edge; the minimum lets an active
        // cover lower the line, never raise it.
        top = std::min(top, cam->CanvasToWorldAt({0, r.y + r.h}, rest).y + coverMargin);
    }
    const platform::Vec3 at = transform().position();
    if (at.y != top) transform().SetPosition({at.x, top, at.z});
}
