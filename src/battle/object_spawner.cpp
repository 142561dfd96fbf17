#include "battle/object_spawner.hpp"

#include "battle/drift.hpp"
#include "platform/physics.hpp"

using namespace platform;

void ObjectSpawner::OnStart() { ObjSpawner(); }

void ObjectSpawner::ObjSpawner() {
    StartRoutine(timer, [this] {
        // Scenery draws from its own stream, so a seeded battle plays the same with or
        // without it. The draws keep their order: x, y, then the template.
        Random& rng = engine().decorRandom();
        const Vec3 p = transform().position();
        const float x = p.x + rng.Range(-range, range);
        const float y = p.y + rng.Range(-range, range);
        if (!obj.empty()) {
            const Template& chosen = obj[static_cast<std::size_t>(rng.Index(static_cast<int>(obj.size())))];
            GameObject& made = engine().Instantiate(chosen, {x, y, 0});
            if (auto* body = made.GetComponent<Rigidbody2D>()) body->AddForce(force);
            // Without a body, the same push on a unit mass over one step.
            if (auto* drift = made.GetComponent<Drift>())
                drift->velocity = drift->velocity + force * engine().time().fixedDeltaTime;
        }
        ObjSpawner();
    });
}
