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

    /// Where the camera `t` rests: its place before the shake while one runs, else where
    /// it is. What the rules read of the camera is read from here, to the last bit.
    static platform::Vec3 RestingPositionOf(const platform::Transform& t);

    void OnStart() override;
    void OnFrame() override;

    /// Back to the state at process start.
    static void ResetStatics();
};
