// Keeps throwing decorative objects (stars, planets) into the scene: every `timer`
// seconds one of `obj` at a random point of the square of half-width `range` around the
// spawner, pushed once by `force`.
#pragma once

#include <vector>

#include "platform/engine.hpp"

class ObjectSpawner : public platform::Component {
public:
    std::vector<platform::Template> obj;
    float timer = 1;
    float range = 1;
    platform::Vec2 force{};

    void OnStart() override;

private:
    void ObjSpawner();
};
