// Moves scenery (drifting stars, planets) at a steady velocity, one physics step at a
// time. Scenery meets nothing, so it needs no body in the physics world: a body there
// costs the world's step as much as a ship's.
#pragma once

#include "platform/engine.hpp"

class Drift : public platform::Component {
public:
    platform::Vec2 velocity{};  ///< world units per second

    void OnPhysicsStep() override {
        platform::Transform& t = transform();
        const platform::Vec3 p = t.position();
        const float dt = engine().time().deltaTime;
        t.SetPosition({p.x + dt * velocity.x, p.y + dt * velocity.y, 0});
    }
};
