// The still stars behind the battle, scattered over whatever the camera shows: when the view
// grows (a turn, a wider window, the keyboard stepping aside), the sky that comes into view
// gets stars at the same density. Decoration: it draws from a stream of its own, seeded from
// the decoration's when it starts, so the sky a screen shows changes nothing else.
#pragma once

#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"

class Starfield : public platform::Component {
public:
    platform::Ref<platform::Camera> camera;
    /// Stars per square world unit.
    float density = 0.8f;

    void OnStart() override;
    void OnLateFrame() override { Cover(); }

private:
    void Cover();
    /// Scatters stars over the world rectangle from `min` to `max`.
    void Scatter(platform::Vec2 min, platform::Vec2 max);
    platform::Camera::Visible covered_{};
    bool any_ = false;
    platform::Random rng_;
};
