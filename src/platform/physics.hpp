// 2D physics on Box2D: bodies and trigger areas on scene objects.
//
// Gravity is zero. Every collider is a sensor (trigger): bodies pass through each other and
// only report the beginning of a contact. Before each step, positions that handlers set on
// transforms are pushed into the bodies; after it, body positions are copied back to the
// transforms. Contacts that began in a step are collected during the step and handed to the
// engine after it, which calls OnContactBegin on both objects' components.
#pragma once

#include <memory>
#include <vector>

#include "platform/object.hpp"

namespace platform {

class Physics;

/// A body. Dynamic bodies move under velocity, forces and impulses; static bodies never
/// move by themselves. The body exists while its object is active in the hierarchy.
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
    void* body_ = nullptr;  // b2Body*
    Vec2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
    Vec2 pendingImpulse_{};
    Vec2 pendingForce_{};
    std::uint64_t syncedChange_ = 0;
};

/// A trigger area attached to the object's Rigidbody2D (on the same object). Add the
/// collider before the body appears (in the template or scene recipe).
class Collider2D : public Component {
public:
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    float radius = 0.5f;   ///< world units, for circles
    Vec2 size{1, 1};       ///< world units, for boxes
    Vec2 offset{};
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
    /// The contacts that began in the last Step, in the order Box2D reported them.
    std::vector<Contact> TakeBegunContacts();
    std::size_t bodyCount() const;

private:
    friend class Rigidbody2D;
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
};

}  // namespace platform
