/*
 * World positions and scales are computed on demand by walking up the parents, so there is no
 * cached value to refresh when an ancestor moves. Writes to a transform bump its own counter,
 * which changeCount sums along the same path. Changes of activity or parent note the old hierarchy
 * state first, make the change, then hand both the object and that old state to the engine.
 */
#include "platform/object.hpp"

#include <algorithm>
#include <atomic>

#include "platform/engine.hpp"

namespace platform {

namespace {
std::uint64_t NextObjectId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

// --- Transform ---------------------------------------------------------------------

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++changes_;
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++changes_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // A parent at x = 10 with world scale 2 puts a local x of 3 at 10 + 2 * 3 = 16.
    return parent_->position() + Scale(parent_->lossyScale(), localPosition_);
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec3 origin = parent_->position();
    Vec3 s = parent_->lossyScale();
    // Undoes the sum in position(): world x 16 under a parent at 10 with scale 2 gives 3. An axis
    // scaled to 0 has no inverse, so its local coordinate becomes 0.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    SetLocalPosition({div(world.x - origin.x, s.x), div(world.y - origin.y, s.y),
                      div(world.z - origin.z, s.z)});
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Scale(parent_->lossyScale(), localScale_);
}

std::uint64_t Transform::changeCount() const {
    std::uint64_t sum = changes_;
    for (Transform* p = parent_; p; p = p->parent_) sum += p->changes_;
    return sum;
}

void Transform::SetParent(Transform* parent) {
    if (parent == parent_) return;
    // Read before the link changes, because afterwards the old ancestors can no longer be reached
    // from here.
    const bool wasActive = owner_.activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        // Erasing keeps the remaining siblings in order, which GetComponentInChildren follows in
        // its search.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++changes_;
    owner_.engine().ActiveChanged(owner_, wasActive);
}

// --- Component ---------------------------------------------------------------------

void Component::WakeForFrames() {
    // Returns early unless frame calls are resting. Only the frame bit is cleared below; the marks
    // for steps and late frames stay.
    if (!(idle_ & kIdleFrame)) return;
    idle_ &= static_cast<std::uint8_t>(~kIdleFrame);
    owner_->engine().Wake(*owner_);
}

RoutineHandle Component::StartRoutine(float delaySeconds, std::function<void()> fn) {
    return engine().StartRoutine(*owner_, delaySeconds, std::move(fn));
}

RoutineHandle Component::Invoke(std::function<void()> fn, float delaySeconds) {
    return StartRoutine(delaySeconds, std::move(fn));
}

// --- GameObject --------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), id_(NextObjectId()) {
    // Room for the lookups of a typical object, taken while it is made rather than in the
    // first frame that asks.
    lookups_.reserve(16);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    engine_.ActiveChanged(*this, wasActive);
}

std::uint32_t GameObject::NextComponentTypeId() {
    static std::atomic<std::uint32_t> next{0};
    return next++;
}

void GameObject::Remember(std::uint32_t type, std::int32_t index) const {
    lookups_.push_back({type, index});
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // A remembered "none" may become wrong with this component, so every answer is dropped and
    // looked up afresh.
    lookups_.clear();
    // Must be set before ComponentAdded, since gameObject(), transform() and engine() all go
    // through the owner.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.ComponentAdded(ref);
}

std::string GameObject::DebugName() const {
    return name_ + " (GameObject)";
}

}  // namespace platform
