// 2D physics on Box2D: bodies and trigger areas on scene objects.
//
// Gravity is zero. Every collider is a sensor (trigger): bodies pass through each other and
// only report the beginning of a contact. A collider's `category` and `mask` choose which
// pairs can meet at all: a pair no rule listens to never becomes a contact, so a crowd of
// overlapping ships costs the physics step nothing.
//
// Before each step, positions that handlers set on transforms are pushed into the bodies;
// after it, body positions are copied back to the transforms. Contacts that began in a step
// are collected during the step and handed to the engine after it, which calls
// OnContactBegin on both objects' components. Bodies follow the transform's world position
// (also under a parent); a moving body's transform gets depth 0. Box2D reports a contact
// only when at least one of the two bodies is dynamic, and moves a body at most 2 units per
// step (100 units/s at the default step).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object.hpp"

class b2Body;
struct b2Filter;

namespace platform {

class Physics;

/// A body. Dynamic bodies move under velocity, forces and impulses; static bodies never
/// move by themselves; kinematic bodies move under their velocity only. No rotation.
/// The body exists while its object is active in the hierarchy. Calls made while it does
/// not (in a creation handler, or while hidden) are kept and applied when it appears; a
/// hidden body keeps its velocity for when it shows again. The fields may be changed at
/// any time; the body picks them up before its next use.
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic, Static, Kinematic };
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float linearDamping = 0;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// An ordinary force, applied for the next physics step only.
    void AddForce(Vec2 force);
    /// An instant change of momentum (velocity += impulse / mass).
    void AddImpulse(Vec2 impulse);

    void OnAppear() override;
    void OnHide() override;
    void OnDestroy() override;
    ~Rigidbody2D() override;

private:
    friend class Physics;
    Physics* physics_ = nullptr;  // set while the body exists
    b2Body* body_ = nullptr;
    Vec2 pendingVelocity_{};
    Vec2 pendingImpulse_{};
    Vec2 pendingForce_{};
    std::uint64_t syncedChange_ = 0;
};

/// A trigger area of the object's Rigidbody2D (on the same object; without one it does
/// nothing). Its sizes are world units and do not follow the transform's scale; changes
/// are picked up at the next step.
class Collider2D : public Component {
public:
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    float radius = 0.5f;   ///< world units, for circles
    Vec2 size{1, 1};       ///< world units, for boxes
    Vec2 offset{};
    /// The kinds of area this one is (usually one bit), and the kinds it meets. Two areas
    /// make a contact only when each one's category is in the other's mask. By default an
    /// area is of kind 1 and meets every kind.
    std::uint16_t category = 1;
    std::uint16_t mask = 0xFFFF;

    /// Joins a body that already exists (a collider added to a live object).
    void OnAppear() override;

private:
    friend class Physics;
    // What the current fixture was built from.
    Shape builtShape_ = Shape::Circle;
    float builtRadius_ = 0;
    Vec2 builtSize_{};
    Vec2 builtOffset_{};
    std::uint16_t builtCategory_ = 1;
    std::uint16_t builtMask_ = 0xFFFF;
};

class Physics {
public:
    explicit Physics(Engine& engine);
    ~Physics();

    /// Pushes moved transforms into bodies, steps the world by `dt` game seconds, copies
    /// positions back and collects the contacts that began.
    void Step(float dt);

    struct Contact {
        std::weak_ptr<GameObject> a, b;
    };
    /// The contacts that began in the last Step, in the order Box2D reported them; valid
    /// until the next Step.
    const std::vector<Contact>& BegunContacts() const;
    std::size_t bodyCount() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void AddCollider(Rigidbody2D& rb, Collider2D& collider);
    static b2Filter BuildFilter(Collider2D& collider);
    static void AttachFixture(b2Body& body, Collider2D& collider);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
