#include "battle/object_spawner.hpp"

#include <algorithm>

#include "battle/drift.hpp"
#include "platform/physics.hpp"

using namespace platform;

void ObjectSpawner::OnStart() {
    // A stream of its own, taken from the decoration's once: how many objects a wider view
    // gets never changes what the rest of the decoration draws (the ships' designs).
    rng_.Seed(engine().decorRandom().NextU64());
    ObjSpawner();
}

void ObjectSpawner::ObjSpawner() {
    float wait = timer;
    const Camera* view = along.get();
    if (view && timerWidth > 0)
        wait /= std::clamp(view->VisibleWorld().width() / timerWidth, 1.0f, kMostOften);
    StartRoutine(wait, [this] {
        // Scenery draws from its own stream, so a seeded battle plays the same with or
        // without it. The draws keep their order: x, y, then the template.
        Random& rng = rng_;
        float x = 0, y = 0;
        if (const Camera* camera = along.get()) {
            const Camera::Visible seen = camera->VisibleWorld();
            x = rng.Range(seen.min.x, seen.max.x);
            y = seen.max.y + range + rng.Range(0, range);
        } else {
            const Vec3 p = transform().position();
            x = p.x + rng.Range(-range, range);
            y = p.y + rng.Range(-range, range);
        }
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
