// Placeholder until the Box2D world lands: bodies exist, nothing moves, no contacts.
#include "platform/physics.hpp"

namespace platform {

struct Physics::Impl {};

Physics::Physics(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {}
Physics::~Physics() = default;
void Physics::Step(float) {}
std::vector<Physics::Contact> Physics::TakeBegunContacts() { return {}; }
std::size_t Physics::bodyCount() const { return 0; }
void Physics::CreateBody(Rigidbody2D&) {}
void Physics::DestroyBody(Rigidbody2D&) {}

Vec2 Rigidbody2D::velocity() const { return pendingVelocity_; }
void Rigidbody2D::SetVelocity(Vec2 v) { pendingVelocity_ = v; }
void Rigidbody2D::AddForce(Vec2 f) { pendingForce_ = pendingForce_ + f; }
void Rigidbody2D::AddImpulse(Vec2 i) { pendingImpulse_ = pendingImpulse_ + i; }
void Rigidbody2D::OnAppear() {}
void Rigidbody2D::OnHide() {}
void Rigidbody2D::OnDestroy() {}
Rigidbody2D::~Rigidbody2D() = default;

}  // namespace platform
