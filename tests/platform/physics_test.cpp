// 2D physics through the engine: motion under impulses, forces and set velocities, the
// position sync with transforms, sensor contacts, and bodies that come and go with their
// objects.
#include "platform/physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kDt = 0.02f;  // the default fixed step
constexpr float kEps = 1e-4f;
using Type = Rigidbody2D::BodyType;

// Every contact told, as "self<other", in order; it outlives the objects.
std::vector<std::string> g_told;

// Remembers the names of the objects whose contact began.
class ContactLog : public Component {
public:
    void OnContactBegin(GameObject& other) override {
        others.push_back(other.name());
        g_told.push_back(gameObject().name() + "<" + other.name());
    }
    std::vector<std::string> others;
};

// Runs `fn` in every physics step, before the world steps.
class StepHook : public Component {
public:
    explicit StepHook(std::function<void()> fn) : fn_(std::move(fn)) {}
    void OnPhysicsStep() override { fn_(); }

private:
    std::function<void()> fn_;
};

// Pushes the body in its creation handler, before the body exists.
class KickOnCreate : public Component {
public:
    void OnCreate() override { gameObject().GetComponent<Rigidbody2D>()->AddImpulse({0, 1}); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_told.clear();
        Log::SetEcho(false);
        Log::Clear();
    }

    // A template copy with one circle (or box) sensor and a body.
    GameObject& Body(const std::string& name, Vec3 at, Type type = Type::Dynamic,
                     GameObject* parent = nullptr,
                     std::function<void(GameObject&)> more = nullptr) {
        Template t{name, [&](GameObject& o) {
                       auto& c = o.AddComponent<Collider2D>();
                       c.radius = 0.25f;
                       if (type == Type::Static) {
                           c.shape = Collider2D::Shape::Box;
                           c.size = {1, 1};
                       }
                       o.AddComponent<Rigidbody2D>().bodyType = type;
                       o.AddComponent<ContactLog>();
                       if (more) more(o);
                   }};
        return engine.Instantiate(t, at, parent);
    }
    static Rigidbody2D& Rb(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
    static const std::vector<std::string>& Contacts(GameObject& o) {
        return o.GetComponent<ContactLog>()->others;
    }
    // Runs frames of 1/60 s until `n` more physics steps have happened.
    void Steps(int n) {
        const auto target = engine.time().fixedStepCount + static_cast<std::uint64_t>(n);
        while (engine.time().fixedStepCount < target) engine.Frame(kFrame);
    }

    Engine engine{Engine::Options{"", 7, {}}};
};

using Strings = std::vector<std::string>;

}  // namespace

// --- motion ------------------------------------------------------------------------

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
    enum class When { BodyExists, InCreationHandler, WhileHidden };
    struct Case {
        float mass;
        When when;
    };
    const Case cases[] = {{1, When::BodyExists},
                          {2, When::BodyExists},
                          {1, When::InCreationHandler},
                          {2, When::WhileHidden}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << " when " << static_cast<int>(c.when));
        GameObject& ship = Body("ship", {0, 0, 0}, Type::Dynamic, nullptr, [&](GameObject& o) {
            if (c.when == When::InCreationHandler) o.AddComponent<KickOnCreate>();
        });
        const std::size_t bodies = engine.physics().bodyCount();
        if (c.when == When::WhileHidden) {
            ship.SetActive(false);
            EXPECT_EQ(engine.physics().bodyCount(), bodies - 1);
        }
        Rb(ship).mass = c.mass;  // set after the body exists in most rows
        if (c.when != When::InCreationHandler) Rb(ship).AddImpulse({0, 1});
        EXPECT_NEAR(Rb(ship).velocity().y, 1 / c.mass, kEps);
        ship.SetActive(true);

        Steps(10);
        EXPECT_NEAR(ship.transform().position().y, 10 * kDt / c.mass, kEps);
        EXPECT_NEAR(ship.transform().position().x, 0, kEps);
        EXPECT_NEAR(Rb(ship).velocity().y, 1 / c.mass, kEps);
        engine.Destroy(ship);
    }
}

TEST_F(PhysicsTest, ZeroVelocityStopsTheBody) {
    GameObject& ship = Body("ship", {0, 0, 0});
    Rb(ship).AddImpulse({1, 1});
    Steps(5);
    Rb(ship).SetVelocity({0, 0});
    const Vec3 stoppedAt = ship.transform().position();
    EXPECT_GT(stoppedAt.x, 0.05f);
    Steps(5);
    EXPECT_EQ(ship.transform().position(), stoppedAt);
    EXPECT_EQ(Rb(ship).velocity(), (Vec2{0, 0}));
}

TEST_F(PhysicsTest, ForceActsForOneStepOnly) {
    GameObject& ship = Body("ship", {0, 0, 0});
    Rb(ship).AddForce({0, 50});  // 50 × 0.02 s on mass 1: velocity 1
    Steps(1);
    EXPECT_NEAR(Rb(ship).velocity().y, 1, kEps);
    Steps(5);
    EXPECT_NEAR(Rb(ship).velocity().y, 1, kEps);
    EXPECT_NEAR(ship.transform().position().y, 6 * kDt, kEps);
}

TEST_F(PhysicsTest, DampingSlowsTheBody) {
    GameObject& ship = Body("ship", {0, 0, 0});
    Rb(ship).linearDamping = 5;
    Rb(ship).SetVelocity({0, 1});
    Steps(1);
    // Box2D's damping: v / (1 + dt × damping)
    EXPECT_NEAR(Rb(ship).velocity().y, 1 / (1 + kDt * 5), kEps);
}

// --- position sync -----------------------------------------------------------------

TEST_F(PhysicsTest, PositionSetInAStepHandlerTeleportsTheBody) {
    std::optional<Vec3> teleport;
    GameObject& ship = Body("ship", {0, 0, 0}, Type::Dynamic, nullptr, [&](GameObject& o) {
        o.AddComponent<StepHook>([&o, &teleport] {
            if (teleport) o.transform().SetPosition(*teleport);
            teleport.reset();
        });
    });
    Rb(ship).SetVelocity({1, 0});
    Steps(2);
    EXPECT_NEAR(ship.transform().position().x, 2 * kDt, kEps);

    teleport = Vec3{5, 5, 3};
    Steps(1);
    // From the new place, one step of motion; depth back to 0.
    EXPECT_NEAR(ship.transform().position().x, 5 + kDt, kEps);
    EXPECT_NEAR(ship.transform().position().y, 5, kEps);
    EXPECT_EQ(ship.transform().position().z, 0);
    Steps(1);
    EXPECT_NEAR(ship.transform().position().x, 5 + 2 * kDt, kEps);
}

TEST_F(PhysicsTest, ChildBodyFollowsItsWorldPosition) {
    GameObject& parent = engine.CreateObject("holder");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& ship = Body("ship", {12, 0, 0}, Type::Dynamic, &parent);
    ASSERT_NEAR(ship.transform().localPosition().x, 1, kEps);
    Rb(ship).SetVelocity({0, 1});
    Steps(5);
    EXPECT_NEAR(ship.transform().position().x, 12, kEps);
    EXPECT_NEAR(ship.transform().position().y, 5 * kDt, kEps);
    EXPECT_NEAR(ship.transform().localPosition().y, 5 * kDt / 2, kEps);

    // Moving the parent carries the body along.
    parent.transform().SetPosition({20, 0, 0});
    Steps(1);
    EXPECT_NEAR(ship.transform().position().x, 22, kEps);
    EXPECT_NEAR(ship.transform().position().y, 6 * kDt, kEps);
}

TEST_F(PhysicsTest, NestedBodiesEachFollowTheirOwnBody) {
    GameObject& carrier = Body("carrier", {0, 0, 0});
    GameObject& ship = Body("ship", {1, 0, 0}, Type::Dynamic, &carrier);
    Rb(carrier).SetVelocity({1, 0});
    Rb(ship).SetVelocity({0, 1});
    Steps(5);
    EXPECT_NEAR(carrier.transform().position().x, 5 * kDt, kEps);
    EXPECT_NEAR(ship.transform().position().x, 1, kEps);
    EXPECT_NEAR(ship.transform().position().y, 5 * kDt, kEps);
}

// --- contacts ----------------------------------------------------------------------

TEST_F(PhysicsTest, SensorPassingThroughReportsOneBeginToEveryComponentOfBoth) {
    // Moved by its velocity, or only by a step handler (as ships are), long enough at rest
    // in Box2D's eyes that a sleeping body would no longer meet anything.
    for (bool byHandler : {false, true}) {
        SCOPED_TRACE(byHandler ? "moved by a step handler" : "moved by velocity");
        g_told.clear();
        GameObject& base = Body("Base", {0, 0, 0}, Type::Static, nullptr,
                                [](GameObject& o) { o.AddComponent<ContactLog>(); });
        GameObject& ship = Body("Ship", {0, 4, 0}, Type::Dynamic, nullptr, [&](GameObject& o) {
            if (!byHandler) return;
            o.AddComponent<StepHook>([&o] {
                const Vec2 p = MoveTowards(o.transform().position().xy(), {0, -4}, 1 * kDt);
                o.transform().SetPosition({p.x, p.y, 0});
            });
        });
        if (!byHandler) Rb(ship).SetVelocity({0, -1});
        Steps(400);  // 8 units: in, through and out the other side
        EXPECT_NEAR(ship.transform().position().y, -4, 1e-3f);
        int logs = 0;
        for (auto& c : base.components()) {
            if (auto* log = dynamic_cast<ContactLog*>(c.get())) {
                EXPECT_EQ(log->others, Strings{"Ship"});
                ++logs;
            }
        }
        EXPECT_EQ(logs, 2);
        EXPECT_EQ(Contacts(ship), Strings{"Base"});
        engine.Destroy(base);
        engine.Destroy(ship);
        engine.Frame(kFrame);
    }
}

TEST_F(PhysicsTest, KinematicBodyAtRestStillMeetsDynamicBodies) {
    // A shell is kinematic and moved only by its handler, which leaves it out of the
    // solver while it has no velocity: it meets a ship all the same, whichever of the two
    // moves, and moves under a velocity given later.
    enum class Mover { Kinematic, Dynamic, Velocity };
    for (Mover m : {Mover::Kinematic, Mover::Dynamic, Mover::Velocity}) {
        SCOPED_TRACE(static_cast<int>(m));
        g_told.clear();
        GameObject& shell = Body("Shell", {0, 0, 0}, Type::Kinematic);
        GameObject& ship = Body("Ship", {3, 0, 0});
        Steps(3);  // at rest
        ASSERT_TRUE(g_told.empty());
        switch (m) {
            case Mover::Kinematic:
                shell.transform().SetPosition({2.7f, 0, 0});
                break;
            case Mover::Dynamic:
                ship.transform().SetPosition({0.3f, 0, 0});
                break;
            case Mover::Velocity:
                Rb(shell).SetVelocity({10, 0});
                break;
        }
        Steps(m == Mover::Velocity ? 30 : 1);
        EXPECT_EQ(Contacts(shell), Strings{"Ship"});
        EXPECT_EQ(Contacts(ship), Strings{"Shell"});
        if (m == Mover::Velocity) {
            EXPECT_GT(shell.transform().position().x, 5);  // it moved on through
        }
        engine.Destroy(shell);
        engine.Destroy(ship);
        engine.Frame(kFrame);
    }
}

TEST_F(PhysicsTest, ContactWithAnObjectDestroyedThisFrameIsDropped) {
    enum class Destroyed { None, BeforeTheStep, ByAnEarlierContact };
    for (Destroyed d : {Destroyed::None, Destroyed::BeforeTheStep, Destroyed::ByAnEarlierContact}) {
        SCOPED_TRACE(static_cast<int>(d));
        g_told.clear();
        // Two ships side by side far from the shell, bodies as in a battle; a step handler
        // teleports the kinematic shell onto both, as its own handler moving it would.
        GameObject& shipA = Body("A", {-0.26f, 10, 0});
        GameObject& shipB = Body("B", {0.36f, 10, 0});
        bool go = false;
        GameObject* shell = nullptr;
        shell = &Body("Shell", {0, 0, 0}, Type::Kinematic, nullptr, [&](GameObject& o) {
            o.AddComponent<StepHook>([&] {
                if (!go) return;
                go = false;
                shell->transform().SetPosition({0.05f, 10, 0});
                if (d == Destroyed::BeforeTheStep) engine.Destroy(*shell);
            });
            if (d == Destroyed::ByAnEarlierContact) {
                struct SelfDestruct : Component {
                    void OnContactBegin(GameObject&) override { engine().Destroy(gameObject()); }
                };
                o.AddComponent<SelfDestruct>();
            }
        });
        Steps(1);
        go = true;
        Steps(1);  // both contacts begin in this step; destroyed objects go at its frame's end

        std::vector<std::string> told = g_told;
        std::sort(told.begin(), told.end());
        switch (d) {
            case Destroyed::None:
                EXPECT_EQ(told, (Strings{"A<Shell", "B<Shell", "Shell<A", "Shell<B"}));
                break;
            case Destroyed::BeforeTheStep:
                EXPECT_EQ(told, Strings{});
                break;
            case Destroyed::ByAnEarlierContact: {
                // The shell hears of its first ship and is gone: the other ship never hears of it.
                ASSERT_FALSE(told.empty());
                const std::string& last = told.back();  // "Shell<A" or "Shell<B"
                ASSERT_EQ(last.rfind("Shell<", 0), 0u) << last;
                const std::string missed = last == "Shell<A" ? "B" : "A";
                for (auto& t : told) {
                    EXPECT_EQ(t.find(missed + "<"), std::string::npos) << t;
                    EXPECT_NE(t, "Shell<" + missed);
                }
                EXPECT_EQ(std::count(told.begin(), told.end(), last), 1);
                break;
            }
        }
        EXPECT_EQ(engine.Find("Shell") == nullptr, d != Destroyed::None);
        EXPECT_EQ(engine.physics().bodyCount(), d == Destroyed::None ? 3u : 2u);
        engine.Destroy(shipA);
        engine.Destroy(shipB);
        if (d == Destroyed::None) engine.Destroy(*shell);
        engine.Frame(kFrame);
        EXPECT_EQ(engine.physics().bodyCount(), 0u);
    }
}

TEST_F(PhysicsTest, HiddenObjectHasNoBodyAndShowsAgainWhereItsTransformIs) {
    GameObject& base = Body("Base", {0, 0, 0}, Type::Static);
    GameObject& ship = Body("Ship", {0, 3, 0});
    Rb(ship).SetVelocity({0, -5});
    base.SetActive(false);
    EXPECT_EQ(engine.physics().bodyCount(), 1u);
    Steps(60);  // down through the hidden base to y = -3
    EXPECT_TRUE(Contacts(ship).empty());

    base.transform().SetPosition({0, -6, 0});  // moved while hidden
    base.SetActive(true);
    EXPECT_EQ(engine.physics().bodyCount(), 2u);
    Steps(60);  // through y = -6 to y = -9
    EXPECT_EQ(Contacts(ship), Strings{"Base"});
    EXPECT_EQ(Contacts(base), Strings{"Ship"});

    // A hidden body keeps its velocity for when it shows again.
    ship.SetActive(false);
    EXPECT_EQ(Rb(ship).velocity(), (Vec2{0, -5}));
    const float y = ship.transform().position().y;
    ship.SetActive(true);
    Steps(1);
    EXPECT_NEAR(ship.transform().position().y, y - 5 * kDt, kEps);
}

TEST_F(PhysicsTest, CollidersAddedOrResizedOnALiveObjectJoinTheBody) {
    GameObject& base = Body("Base", {0, 0, 0}, Type::Static);
    GameObject& ship = engine.CreateObject("Ship");
    ship.transform().SetPosition({0, 1.5f, 0});  // 1 from the base's edge
    ship.AddComponent<Rigidbody2D>();
    ship.AddComponent<Collider2D>().radius = 0.1f;  // body exists; the collider joins it
    Steps(2);
    EXPECT_TRUE(Contacts(base).empty());
    ship.GetComponent<Collider2D>()->radius = 1.2f;  // now reaches into the base
    Steps(2);
    EXPECT_EQ(Contacts(base), Strings{"Ship"});
}

TEST_F(PhysicsTest, BothSidesHearAContactEvenWhenTheFirstDestroysTheOther) {
    // Whichever side the physics reports first destroys the other, as a base that a ship
    // reaches might; the destruction waits for the frame's end, so both still hear.
    struct DestroyOther : Component {
        void OnContactBegin(GameObject& other) override { engine().Destroy(other); }
    };
    auto destroyer = [](GameObject& o) { o.AddComponent<DestroyOther>(); };
    Body("Base", {0, 0, 0}, Type::Static, nullptr, destroyer);
    GameObject& ship = Body("Ship", {0, 3, 0}, Type::Dynamic, nullptr, destroyer);
    Steps(1);
    ship.transform().SetPosition({0, 0.1f, 0});
    Steps(1);
    std::vector<std::string> told = g_told;
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (Strings{"Base<Ship", "Ship<Base"}));
}

TEST_F(PhysicsTest, CategoriesAndMasksChooseWhichPairsMeet) {
    // Three kinds as a battle has them: A meets B and C, B meets A only, C meets A only.
    constexpr std::uint16_t kA = 1, kB = 2, kC = 4;
    auto kind = [](std::uint16_t category, std::uint16_t mask) {
        return [=](GameObject& o) {
            auto* area = o.GetComponent<Collider2D>();
            area->category = category;
            area->mask = mask;
        };
    };
    // All overlapping from the first step on.
    Body("A1", {0, 0, 0}, Type::Dynamic, nullptr, kind(kA, kB | kC));
    Body("A2", {0.1f, 0, 0}, Type::Dynamic, nullptr, kind(kA, kB | kC));
    Body("B1", {0, 0.1f, 0}, Type::Dynamic, nullptr, kind(kB, kA));
    Body("B2", {0.1f, 0.1f, 0}, Type::Dynamic, nullptr, kind(kB, kA));
    Body("C", {0, 0.2f, 0}, Type::Static, nullptr, kind(kC, kA));
    Steps(3);
    std::vector<std::string> told = g_told;
    std::sort(told.begin(), told.end());
    // Every A–B and A–C pair, each side told once; no A–A, B–B or B–C pair.
    EXPECT_EQ(told, (Strings{"A1<B1", "A1<B2", "A1<C", "A2<B1", "A2<B2", "A2<C", "B1<A1", "B1<A2",
                             "B2<A1", "B2<A2", "C<A1", "C<A2"}));
}

TEST_F(PhysicsTest, MaskChangedOnALiveColliderTakesEffectAtTheNextStep) {
    GameObject& a = Body("A", {0, 0, 0});
    GameObject& b = Body("B", {0.1f, 0, 0});
    a.GetComponent<Collider2D>()->mask = 0;  // meets nothing
    Steps(3);
    EXPECT_TRUE(g_told.empty());
    a.GetComponent<Collider2D>()->mask = 0xFFFF;
    Steps(2);
    EXPECT_EQ(Contacts(a), Strings{"B"});
    EXPECT_EQ(Contacts(b), Strings{"A"});
}
