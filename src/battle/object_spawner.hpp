// Keeps throwing decorative objects (stars, planets) into the scene: every `timer`
// seconds one of `obj` at a random point of the square of half-width `range` around the
// spawner, pushed once by `force`. Along a camera, they come instead from just above what
// it shows, anywhere across its width, and more often on a wider view, so that a wider
// window has as much scenery everywhere. It draws from a stream of its own, seeded from
// the decoration's when it starts.
#pragma once

#include <vector>

#include "platform/engine.hpp"
#include "platform/render.hpp"

class ObjectSpawner : public platform::Component {
public:
    std::vector<platform::Template> obj;
    float timer = 1;
    float range = 1;
    platform::Vec2 force{};
    /// When set: objects appear between `range` and twice `range` above the camera's view.
    platform::Ref<platform::Camera> along;
    /// The width of view that `timer` is meant for; a wider one (up to `kMostOften` times
    /// as wide) gets objects as much more often.
    float timerWidth = 5.625f;
    static constexpr float kMostOften = 4;

    void OnStart() override;

private:
    void ObjSpawner();
    platform::Random rng_;
};
