// Scenery thrown into the battle: each object appears near its spawner and drifts at the
// speed its one push gives a unit mass, whether it has a physics body or only drifts.
#include "battle/object_spawner.hpp"

#include <gtest/gtest.h>

#include "battle/drift.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"

using namespace platform;

TEST(ObjectSpawner, APushOfOneStepDriftsItsObjectsAtForceTimesStep) {
    struct Case {
        const char* name;
        bool body;
    };
    for (const Case& c : {Case{"drift", false}, Case{"body", true}}) {
        SCOPED_TRACE(c.name);
        Engine engine(Engine::Options{"", 3, {}});
        GameObject& spawner = engine.CreateObject("Spawner");
        spawner.transform().SetPosition({0, 10, 0});
        auto& s = spawner.AddComponent<ObjectSpawner>();
        s.timer = 0.5f;
        s.range = 0;
        s.force = {0, -25};  // 25 × 0.02 s: half a unit per second
        s.obj = {Template{"Star", [&c](GameObject& o) {
                              if (c.body)
                                  o.AddComponent<Rigidbody2D>();
                              else
                                  o.AddComponent<Drift>();
                          }}};
        for (int i = 0; i < 31; ++i) engine.Frame(1.0 / 60);  // the first one comes
        GameObject* star = engine.Find("Star");
        ASSERT_NE(star, nullptr);
        const float y0 = star->transform().position().y;
        EXPECT_NEAR(y0, 10, 0.05f);
        for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
        EXPECT_NEAR(star->transform().position().y, y0 - 0.5f, 0.02f);
        EXPECT_EQ(star->transform().position().x, 0);
    }
}
