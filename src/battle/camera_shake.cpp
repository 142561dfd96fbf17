/*
 * Shakes the camera by a random offset that fades to nothing. Shake only stores the request in
 * static state; OnFrame moves the camera, and RestingPositionOf lets the rules read its place
 * without the shake.
 */
#include "battle/camera_shake.hpp"

#include <algorithm>

#include "platform/engine.hpp"

using namespace platform;

Ref<Transform> CameraShake::tr;
float CameraShake::elapsed = 0;
float CameraShake::i_Duration = 0;
float CameraShake::i_Power = 0;
float CameraShake::percentComplete = 1;
ShakeMode CameraShake::i_Mode = ShakeMode::XYZ;
Vec3 CameraShake::originalPos{};

void CameraShake::ResetStatics() {
    tr.Reset();
    elapsed = 0;
    i_Duration = 0;
    i_Power = 0;
    percentComplete = 1;
    i_Mode = ShakeMode::XYZ;
    originalPos = {};
}

void CameraShake::Shake(float duration, float power) { Shake(duration, power, ShakeMode::XYZ); }

void CameraShake::Shake(float duration, float power, ShakeMode mode) {
    // The resting place is taken only when no shake is under way; taken during one, it would
    // include the offset. The exact comparison holds because the clamp in OnFrame ends on 1.
    if (percentComplete == 1) {
        if (Transform* t = tr.get()) originalPos = t->localPosition();
    }
    i_Mode = mode;
    elapsed = 0;
    i_Duration = duration;
    i_Power = power;
}

Vec3 CameraShake::RestingPositionOf(const Transform& t) {
    // The stored place is a local position, which equals the world position only without a parent.
    if (percentComplete < 1 && tr.get() == &t && !t.parent()) return originalPos;
    return t.position();
}

void CameraShake::OnStart() {
    percentComplete = 1;
    tr.Reset(&transform());
}

void CameraShake::OnFrame() {
    // The frame that reaches the full duration still runs: its strength is 0, which puts the
    // camera back exactly at rest.
    if (!(elapsed < i_Duration)) return;
    elapsed += engine().time().deltaTime;
    percentComplete = std::clamp(elapsed / i_Duration, 0.0f, 1.0f);
    // Decoration: it runs once per frame, so the rules' stream would give other ship words
    // at another frame rate.
    Vec3 offset = engine().decorRandom().InsideUnitSphere() * (i_Power * (1 - percentComplete));
    const bool x = i_Mode == ShakeMode::OnlyX || i_Mode == ShakeMode::XY ||
                   i_Mode == ShakeMode::XZ || i_Mode == ShakeMode::XYZ;
    const bool y = i_Mode == ShakeMode::OnlyY || i_Mode == ShakeMode::XY || i_Mode == ShakeMode::XYZ;
    const bool z = i_Mode == ShakeMode::OnlyZ || i_Mode == ShakeMode::XZ || i_Mode == ShakeMode::XYZ;
    if (!x) offset.x = 0;
    if (!y) offset.y = 0;
    if (!z) offset.z = 0;
    Transform* camera = tr.get();
    (camera ? *camera : transform()).SetLocalPosition(originalPos + offset);
}
