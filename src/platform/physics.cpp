// The Box2D world behind Rigidbody2D and Collider2D: bodies and sensor fixtures, the
// position sync with transforms around each step, and the collection of begun contacts.
#include "platform/physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/engine.hpp"
#include "platform/insertion_sort.hpp"

namespace platform {

namespace {

// Sensors make no contact constraints and there are no joints, so the solver's iterations
// have nothing to work on: one of each is the same motion as many, at less cost per body.
constexpr int kVelocityIterations = 1;
constexpr int kPositionIterations = 1;
// Box2D asserts on degenerate shapes; tiny colliders are clamped to this.
constexpr float kMinExtent = 0.001f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Static: return b2_staticBody;
        case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
        case Rigidbody2D::BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Box2D gives a dynamic body of no mass a mass of 1; say so up front so that the
// comparison below settles.
float EffectiveMass(float mass) { return mass > 0 ? mass : 1.0f; }

Rigidbody2D* RigidbodyOf(b2Body* body) {
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The component's fields are public and may change after the body exists (a scene that
// sets them right after AddComponent on a live object): bring the body up to date.
void SyncBody(b2Body& body, const Rigidbody2D& rb) {
    const b2BodyType type = ToB2(rb.bodyType);
    if (body.GetType() != type) body.SetType(type);
    if (body.GetLinearDamping() != rb.linearDamping) body.SetLinearDamping(rb.linearDamping);
    const float mass = EffectiveMass(rb.mass);
    if (type == b2_dynamicBody && body.GetMass() != mass) {
        b2MassData data;
        data.mass = mass;
        data.center.SetZero();
        data.I = 0;  // no rotation
        body.SetMassData(&data);
    }
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Only reads: the world is locked while it calls back.
class ContactCollector : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        Rigidbody2D* a = RigidbodyOf(contact->GetFixtureA()->GetBody());
        Rigidbody2D* b = RigidbodyOf(contact->GetFixtureB()->GetBody());
        begun.push_back({a->gameObject().weak_from_this(), b->gameObject().weak_from_this()});
    }
    std::vector<Physics::Contact> begun;
};

}  // namespace

struct Physics::Impl {
    ContactCollector contacts;  // declared first: it outlives the world
    b2World world{b2Vec2(0, 0)};
    std::vector<std::pair<int, Rigidbody2D*>> moving;  // scratch of the copy back
};

Physics::Physics(Engine& /*engine*/) : impl_(std::make_unique<Impl>()) {
    impl_->world.SetContactListener(&impl_->contacts);
    // A resting body that is then teleported must still meet sensors; sleeping would hide it.
    impl_->world.SetAllowSleeping(false);
    // Every fixture is a sensor, and sensors have no time of impact: the search for one
    // would only walk every contact.
    impl_->world.SetContinuousPhysics(false);
}

Physics::~Physics() {
    // At shutdown components may outlive the world: let go of them so they do not reach back.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
        Rigidbody2D* rb = RigidbodyOf(b);
        rb->body_ = nullptr;
        rb->physics_ = nullptr;
    }
}

// The collider's category and mask as Box2D filters pairs by, recorded as built.
b2Filter Physics::BuildFilter(Collider2D& c) {
    b2Filter filter;
    filter.categoryBits = c.category;
    filter.maskBits = c.mask;
    filter.groupIndex = 0;
    c.builtCategory_ = c.category;
    c.builtMask_ = c.mask;
    return filter;
}

void Physics::AttachFixture(b2Body& body, Collider2D& c) {
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    def.isSensor = true;
    def.density = 0;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    def.filter = BuildFilter(c);
    if (c.shape == Collider2D::Shape::Circle) {
        circle.m_radius = std::max(c.radius, kMinExtent);
        circle.m_p = ToB2(c.offset);
        def.shape = &circle;
    } else {
        box.SetAsBox(std::max(c.size.x * 0.5f, kMinExtent), std::max(c.size.y * 0.5f, kMinExtent),
                     ToB2(c.offset), 0);
        def.shape = &box;
    }
    body.CreateFixture(&def);
    c.builtShape_ = c.shape;
    c.builtRadius_ = c.radius;
    c.builtSize_ = c.size;
    c.builtOffset_ = c.offset;
}

void Physics::CreateBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToB2(rb.transform().position().xy());
    def.fixedRotation = true;
    def.allowSleep = false;
    def.linearDamping = rb.linearDamping;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    b2Body* body = impl_->world.CreateBody(&def);
    rb.body_ = body;
    rb.physics_ = this;
    rb.syncedChange_ = rb.transform().changeCount();
    for (auto& component : rb.gameObject().components())
        if (auto* collider = dynamic_cast<Collider2D*>(component.get()))
            AttachFixture(*body, *collider);
    SyncBody(*body, rb);
    // What was asked for while there was no body.
    body->SetLinearVelocity(ToB2(rb.pendingVelocity_));
    body->ApplyLinearImpulseToCenter(ToB2(rb.pendingImpulse_), true);
    body->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
    rb.pendingVelocity_ = {};
    rb.pendingImpulse_ = {};
    rb.pendingForce_ = {};
}

void Physics::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Kept for when the object shows again.
    rb.pendingVelocity_ = FromB2(rb.body_->GetLinearVelocity());
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
}

void Physics::AddCollider(Rigidbody2D& rb, Collider2D& collider) {
    if (!rb.body_) return;
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
        if (ColliderOf(f) == &collider) return;
    AttachFixture(*rb.body_, collider);
}

void Physics::Step(float dt) {
    b2World& world = impl_->world;
    impl_->contacts.begun.clear();

    // Before: fields and shapes changed since the last step, then positions set by handlers.
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        Rigidbody2D& rb = *RigidbodyOf(b);
        SyncBody(*b, rb);
        for (b2Fixture* f = b->GetFixtureList(); f;) {
            b2Fixture* next = f->GetNext();  // a rebuilt fixture goes to the list's head
            Collider2D& c = *ColliderOf(f);
            if (c.shape != c.builtShape_ || c.radius != c.builtRadius_ || c.size != c.builtSize_ ||
                c.offset != c.builtOffset_) {
                b->DestroyFixture(f);
                AttachFixture(*b, c);
            } else if (c.category != c.builtCategory_ || c.mask != c.builtMask_) {
                f->SetFilterData(BuildFilter(c));  // pairs are filtered again in this step
            }
            f = next;
        }
        const Transform& t = rb.transform();
        const std::uint64_t change = t.changeCount();
        if (change != rb.syncedChange_) {
            b->SetTransform(ToB2(t.position().xy()), 0);
            rb.syncedChange_ = change;
        }
        // A kinematic body at rest (moved by its handler, if at all) is left out of the
        // solver. It loses no contact: it meets only dynamic bodies, which never sleep, and
        // a contact is looked at when either side is awake. A velocity wakes it.
        if (b->GetType() == b2_kinematicBody && b->IsAwake() &&
            b->GetLinearVelocity() == b2Vec2_zero)
            b->SetAwake(false);
    }

    world.Step(dt, kVelocityIterations, kPositionIterations);

    // After: body positions back into the transforms. Parents first, so that writing a
    // parent does not shift a child already written.
    auto& moving = impl_->moving;
    moving.clear();
    bool nested = false;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        Rigidbody2D* rb = RigidbodyOf(b);
        const int depth = Depth(rb->transform());
        nested = nested || depth > 0;
        moving.emplace_back(depth, rb);
    }
    if (nested)
        InsertionSort(moving.begin(), moving.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : moving) {
        const Vec2 p = FromB2(rb->body_->GetPosition());
        Transform& t = rb->transform();
        const Vec3 now = t.position();
        if (now.x != p.x || now.y != p.y || now.z != 0) t.SetPosition({p.x, p.y, 0});
    }
    // Recorded after every write, so that our own writes are not pushed back.
    for (auto& [depth, rb] : moving) rb->syncedChange_ = rb->transform().changeCount();
}

const std::vector<Physics::Contact>& Physics::BegunContacts() const {
    return impl_->contacts.begun;
}

std::size_t Physics::bodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

// --- Rigidbody2D -------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
    if (body_) return FromB2(body_->GetLinearVelocity());
    switch (bodyType) {
        case BodyType::Static: return {};
        case BodyType::Kinematic: return pendingVelocity_;
        case BodyType::Dynamic: break;
    }
    return pendingVelocity_ + pendingImpulse_ * (1.0f / EffectiveMass(mass));
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) {
        SyncBody(*body_, *this);
        body_->SetLinearVelocity(ToB2(v));
        return;
    }
    pendingVelocity_ = v;
    pendingImpulse_ = {};  // a set velocity replaces whatever impulses came before it
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (body_) {
        SyncBody(*body_, *this);
        body_->ApplyForceToCenter(ToB2(force), true);  // Box2D clears it after the step
        return;
    }
    pendingForce_ = pendingForce_ + force;
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (body_) {
        SyncBody(*body_, *this);
        body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
        return;
    }
    pendingImpulse_ = pendingImpulse_ + impulse;
}

void Rigidbody2D::OnAppear() { engine().physics().CreateBody(*this); }
void Rigidbody2D::OnHide() {
    if (physics_) physics_->DestroyBody(*this);
}
void Rigidbody2D::OnDestroy() {
    if (physics_) physics_->DestroyBody(*this);
}
Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->DestroyBody(*this);
}

// --- Collider2D --------------------------------------------------------------------

void Collider2D::OnAppear() {
    if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) engine().physics().AddCollider(*rb, *this);
}

}  // namespace platform

// Box2D times the parts of every step (each island's solve among them) for a profile this
// game never reads. Reading the clock that often was a third of a headless frame, so its
// timer is defined here to read nothing: the definitions of the program come before those
// of the library, and the world steps exactly as before.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
