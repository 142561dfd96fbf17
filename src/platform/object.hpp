// Scene objects, their transforms and components, and handles to them.
//
// A GameObject has a name, a tag, an active flag, a transform (local position and local
// scale relative to its parent; no rotation) and components. Objects are owned by the
// Engine; code that keeps a reference across frames keeps a Ref, which reads as none as
// soon as the object is destroyed (or its destruction has been asked for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math.hpp"

namespace platform {

class Engine;
class GameObject;
class RoutineHandle;
struct KeyPress;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    /// World position: the parent's world position plus the parent's world scale times the
    /// local position.
    Vec3 position() const;
    void SetPosition(Vec3 worldPosition);
    /// World scale: the product of the local scales up to the root.
    Vec3 lossyScale() const;

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Re-parents, keeping the local position and scale. nullptr makes it a root.
    void SetParent(Transform* parent);

    /// Grows whenever this transform or an ancestor moves or scales (physics uses it to
    /// tell positions set by handlers from positions it wrote itself).
    std::uint64_t changeCount() const;

private:
    friend class Engine;
    friend class GameObject;
    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t changes_ = 0;
};

/// Base class of every behaviour. The engine calls the handlers at the moments that
/// engine.hpp describes; every handler has an empty default.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    /// When the object is created (for a template copy, inside the create call), once.
    virtual void OnCreate() {}
    /// Each time the object becomes active in the hierarchy, first at creation.
    virtual void OnAppear() {}
    /// Each time the object stops being active in the hierarchy (its routines end first).
    virtual void OnHide() {}
    /// Once, before the object's first physics step or frame, whichever comes first.
    virtual void OnStart() {}
    // The per-step and per-frame handlers below note when they are the empty defaults, so
    // that the engine stops calling them: a scene of a thousand components pays only for
    // the few that have something to do. An override must not call these defaults.

    /// Each fixed step, before the physics world steps. Time::deltaTime is the step.
    virtual void OnPhysicsStep() { idle_ |= kIdleStep; }
    /// Each frame, after the fixed steps.
    virtual void OnFrame() { idle_ |= kIdleFrame; }
    /// Each frame, after every frame handler and the routines.
    virtual void OnLateFrame() { idle_ |= kIdleLateFrame; }
    /// A trigger contact between this object's body and another began in the last step.
    virtual void OnContactBegin(GameObject& /*other*/) {}
    /// A physical key was pressed (after the UI had its turn).
    virtual void OnKey(const KeyPress& /*key*/) {}
    /// The object is being destroyed (its routines have ended).
    virtual void OnDestroy() {}

    /// Runs `fn` after `delaySeconds` of game time. The routine belongs to this object: it
    /// ends when the object is destroyed or deactivated. Started on an object that is not
    /// active in the hierarchy, it never runs (the handle reads as finished).
    RoutineHandle StartRoutine(float delaySeconds, std::function<void()> fn);
    /// Same as StartRoutine: a call of `fn` delayed by `delaySeconds` of game time.
    RoutineHandle Invoke(std::function<void()> fn, float delaySeconds);

    bool started() const { return started_; }

protected:
    /// An OnFrame handler that has nothing to do until its own code sets something off
    /// says so: the engine stops calling it until WakeForFrames().
    void RestFromFrames() { idle_ |= kIdleFrame; }
    void WakeForFrames();

private:
    friend class GameObject;
    friend class Engine;
    static constexpr std::uint8_t kIdleStep = 1, kIdleFrame = 2, kIdleLateFrame = 4;
    GameObject* owner_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    std::uint8_t idle_ = 0;  // the handlers above found to be the empty defaults
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    /// Unique for the process; never reused.
    std::uint64_t id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    /// Shows or hides the object. Objects whose activeInHierarchy changes get OnAppear or
    /// OnHide; hiding ends their routines.
    void SetActive(bool active);

    /// Destruction has been asked for (it happens at the end of the frame).
    bool isDestroyed() const { return destroyRequested_; }
    /// Grows each time the object's routines are ended (it was hidden or destroyed): a
    /// routine started before then no longer runs.
    std::uint64_t routineEpoch() const { return routineEpoch_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }

    /// Adds a component. On a live object its OnCreate (and OnAppear, when active) runs
    /// at once; while a scene or template is being built they run when the build ends.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// The first component that is a T, or nullptr. The answer is remembered per type
    /// (until a component is added), so lookups on hot paths cost a short scan of the
    /// types asked for so far rather than a dynamic_cast per component.
    template <class T>
    T* GetComponent() const {
        const std::uint32_t type = ComponentTypeId<T>();
        for (const Lookup& l : lookups_)
            if (l.type == type)
                return l.index < 0 ? nullptr : static_cast<T*>(components_[l.index].get());
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (auto* found = dynamic_cast<T*>(components_[i].get())) {
                Remember(type, static_cast<std::int32_t>(i));
                return found;
            }
        Remember(type, -1);
        return nullptr;
    }
    /// Depth-first search of this object and its descendants, active or not.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// "Name (Type)" style text used in log lines.
    std::string DebugName() const;

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c);

    // One small number per component type asked for, handed out on first use.
    static std::uint32_t NextComponentTypeId();
    template <class T>
    static std::uint32_t ComponentTypeId() {
        static const std::uint32_t id = NextComponentTypeId();
        return id;
    }
    struct Lookup {
        std::uint32_t type;
        std::int32_t index;  // into components_; -1: none
    };
    void Remember(std::uint32_t type, std::int32_t index) const;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool keepAcrossScenes_ = false;
    // Its place in the engine's object list (where its quiet bits are kept); none once it
    // has left the list.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t slot_ = kNoSlot;
    std::uint64_t routineEpoch_ = 0;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    // Answers of GetComponent; components are only ever added, so an answer stays right
    // until the next one is (which clears them all).
    mutable std::vector<Lookup> lookups_;
};

inline Transform& Component::transform() const { return owner_->transform(); }
inline Engine& Component::engine() const { return owner_->engine(); }

/// A handle to a component (or an object) that may be destroyed. It reads as none once
/// the object is destroyed or its destruction has been asked for; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            obj_.reset();
            object_ = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            object_ = target;
        } else {
            object_ = &target->gameObject();
        }
        obj_ = object_->weak_from_this();
    }
    T* get() const {
        // One thread: an object that has not expired is there to be asked (no lock, which
        // would count a reference up and down).
        if (!ptr_ || obj_.expired() || object_->isDestroyed()) return nullptr;
        return ptr_;
    }
    /// Whether it refers to `target` and that is still there; a handle to something else
    /// answers without looking at its object.
    bool Is(const T* target) const { return target && ptr_ == target && get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The same object (or both none).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<GameObject> obj_;
    GameObject* object_ = nullptr;  // read only while obj_ has not expired
    T* ptr_ = nullptr;
};

/// A recipe that builds an object: `Instantiate(template, position)` makes a copy named
/// after the template and calls `build` on it; the copy's handlers run after `build`.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
