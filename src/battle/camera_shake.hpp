// Camera shake: a fading random offset around the camera's resting position on chosen
// axes. One shake at a time in the whole process; a new request replaces the running one
// but keeps the resting position, so overlapping shakes never drift the camera.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

enum class ShakeMode : std::int32_t { OnlyX = 0, OnlyY = 1, OnlyZ = 2, XY = 3, XZ = 4, XYZ = 5 };

class CameraShake : public platform::Component {
public:
    /// The camera's transform, taken when the component starts (none once it is gone).
    static platform::Ref<platform::Transform> tr;
    static float elapsed;
    static float i_Duration;
    static float i_Power;
    /// 0 to 1; exactly 1 while no shake runs.
    static float percentComplete;
    static ShakeMode i_Mode;
    static platform::Vec3 originalPos;

    static void Shake(float duration, float power);
    static void Shake(float duration, float power, ShakeMode mode);

    /// How far the shake has moved the camera from its resting position now (zero while
    /// none runs): the shake is decoration, and what the rules read of the camera leaves
    /// it out.
    static platform::Vec3 Offset();

    void OnStart() override;
    void OnFrame() override;

    /// Back to the state at process start.
    static void ResetStatics();
};
