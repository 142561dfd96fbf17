// The engine's frame loop, object lifetimes, routines and scenes. engine.hpp holds the
// frame contract this file implements.
#include "platform/engine.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/resources.hpp"
#include "platform/run_session.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"

namespace platform {

namespace {
// Every live engine, oldest first; the newest is the current one. An engine leaves the
// list wherever it stands when it is destroyed, so that destroying engines in any order
// (a new one replacing an old one, say) never leaves a freed engine current.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// A frame longer than this counts as this long (a debugger pause, a stall while loading).
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// A frame never runs more fixed steps than this; a longer debt is dropped, so that a tiny
// fixed step cannot freeze the game.
constexpr int kMaxStepsPerFrame = 60;
// Sums of frame times carry rounding; a routine due "now" must not wait a frame more.
constexpr double kTimeEpsilon = 1e-7;
// Ended routines kept for reuse, at most.
constexpr std::size_t kMaxSpareRoutines = 512;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

GameObject& RootOf(GameObject& obj) {
    Transform* t = &obj.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

// `fn` must not change the hierarchy (it runs no handlers).
template <class Fn>
void ForSubtree(GameObject& obj, Fn&& fn) {
    fn(obj);
    for (Transform* child : obj.transform().children()) ForSubtree(child->gameObject(), fn);
}
}  // namespace

struct RoutineHandle::State {
    double due = 0;
    std::uint64_t seq = 0;
    std::weak_ptr<GameObject> owner;
    GameObject* ownerObject = nullptr;  // read only while `owner` has not expired
    std::uint64_t epoch = 0;            // the owner's routine epoch when it began
    std::function<void()> fn;
    bool pending = true;
};

bool RoutineHandle::Live(const State& s) {
    return s.pending && !s.owner.expired() && s.ownerObject->routineEpoch() == s.epoch;
}

bool RoutineHandle::pending() const { return state_ && Live(*state_); }

void RoutineHandle::Cancel() {
    if (!state_) return;
    state_->pending = false;
    state_->fn = nullptr;
}

// --- construction ------------------------------------------------------------------

Engine::Engine(Options options) : options_(std::move(options)) {
    const std::uint64_t seed = options_.seed ? options_.seed : ClockSeed();
    random_.Seed(seed);
    decorRandom_.Seed(seed ^ 0x5DEECE66Dull);
    seedRandom_.Seed(seed ^ 0x9E3779B97F4A7C15ull);
    LiveEngines().push_back(this);
    physics_ = std::make_unique<Physics>(*this);
    ui_ = std::make_unique<Ui>(*this);
    audio_ = std::make_unique<Audio>();
    resources_ = std::make_unique<Resources>(options_.resourceRoots);
    notices_ = std::make_unique<Notices>();
    prefs_ = std::make_unique<Prefs>(options_.dataDir, notices_.get());
    services_ = std::make_unique<LocalGameServices>(options_.dataDir, "Player", notices_.get());
    session_ = std::make_unique<RunSession>();
}

void Engine::NewSession() { session_ = std::make_unique<RunSession>(); }

Engine::~Engine() {
    // Objects go first, while physics and audio still exist for their components.
    for (auto& r : routines_) r->pending = false;
    routines_.clear();
    for (auto& obj : objects_) {
        obj->destroyRequested_ = true;
        for (auto& c : obj->components_)
            if (c->created_) c->OnDestroy();
    }
    for (auto& obj : objects_) {
        obj->transform_.parent_ = nullptr;
        obj->transform_.children_.clear();
    }
    objects_.clear();
    quiet_.clear();
    std::vector<Engine*>& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine& Engine::Current() { return *LiveEngines().back(); }
bool Engine::HasCurrent() { return !LiveEngines().empty(); }

void Engine::SetServices(std::unique_ptr<GameServices> services) {
    if (services) services_ = std::move(services);
}

Prefs* Engine::PrefsOr(Prefs* chosen) {
    if (chosen != nullptr) return chosen;
    return HasCurrent() ? &Current().prefs() : nullptr;
}

// --- objects -----------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    ++objectsCreated_;
    GameObject& ref = *obj;
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    quiet_.push_back(0);
    if (parent) ref.transform().SetParent(&parent->transform());
    return ref;
}

GameObject& Engine::Instantiate(const Template& tmpl, Vec3 position, GameObject* parent) {
    BeginBuild();
    GameObject& obj = CreateObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(obj);
    obj.transform().SetPosition(position);
    EndBuild();
    return obj;
}

void Engine::BeginBuild() { ++building_; }

void Engine::EndBuild() {
    if (--building_ > 0) return;
    // Handlers below may build more objects; those flush themselves.
    std::vector<Component*> created;
    created.swap(pendingCreate_);
    std::vector<Ref<Component>> refs(created.begin(), created.end());
    for (auto& ref : refs) {
        Component* c = ref.get();
        if (!c || c->created_) continue;
        c->created_ = true;
        c->OnCreate();
    }
    for (auto& ref : refs) {
        Component* c = ref.get();
        if (c && Runnable(c->gameObject())) c->OnAppear();
    }
}

void Engine::ComponentAdded(Component& c) {
    Wake(c.gameObject());
    pendingStart_.emplace_back(&c);
    if (building_ > 0) {
        pendingCreate_.push_back(&c);
        return;
    }
    c.created_ = true;
    c.OnCreate();
    if (Runnable(c.gameObject())) c.OnAppear();
}

void Engine::ActiveChanged(GameObject& obj, bool wasActive) {
    const bool isActive = obj.activeInHierarchy();
    if (wasActive == isActive || obj.isDestroyed()) return;
    // Collect first: handlers may change the hierarchy while we walk it.
    std::vector<std::weak_ptr<GameObject>> affected;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != &obj && !o->activeSelf()) continue;  // stays hidden either way
        affected.push_back(o->weak_from_this());
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
    for (auto& weak : affected) {
        auto o = weak.lock();
        if (!o || o->isDestroyed()) continue;
        if (!isActive) StopRoutines(*o);
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->created_) continue;
            if (isActive) {
                // Only what can start waits for its start: a hidden component joins the
                // list when it shows.
                if (!c->started_) pendingStart_.emplace_back(c);
                c->OnAppear();
            } else {
                c->OnHide();
            }
        }
    }
}

void Engine::Destroy(GameObject& obj) {
    if (obj.isDestroyed()) return;
    ForSubtree(obj, [&](GameObject& o) {
        if (o.destroyRequested_) return;
        o.destroyRequested_ = true;
        StopRoutines(o);
    });
    anyDestroyRequested_ = true;
}

void Engine::Destroy(GameObject& obj, float delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(obj);
        return;
    }
    delayedDestroy_.emplace_back(time_.time + delaySeconds, obj.weak_from_this());
}

GameObject* Engine::Find(const std::string& name) const {
    for (auto& obj : objects_)
        if (obj->name() == name && Runnable(*obj)) return obj.get();
    return nullptr;
}

void Engine::KeepAcrossScenes(GameObject& obj) { RootOf(obj).keepAcrossScenes_ = true; }

void Engine::CommitDestruction() {
    if (!anyDestroyRequested_) return;
    anyDestroyRequested_ = false;
    // OnDestroy first for everything that goes, then unlink and free.
    auto& doomed = doomed_;
    doomed.clear();
    for (auto& obj : objects_)
        if (obj->destroyRequested_) doomed.push_back(obj);
    for (auto& obj : doomed)
        for (std::size_t i = 0; i < obj->components_.size(); ++i) {
            Component* c = obj->components_[i].get();
            if (c->created_) c->OnDestroy();
        }
    for (auto& obj : doomed) {
        Transform& t = obj->transform_;
        if (t.parent_ && !t.parent_->gameObject().destroyRequested_) {
            auto& siblings = t.parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        }
        t.parent_ = nullptr;
        t.children_.clear();
    }
    doomed.clear();
    // Compacted in place, the quiet bits with their objects.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->destroyRequested_) {
            objects_[i]->slot_ = GameObject::kNoSlot;
            continue;
        }
        if (kept != i) {
            objects_[kept] = std::move(objects_[i]);
            quiet_[kept] = quiet_[i];
        }
        objects_[kept]->slot_ = kept;
        ++kept;
    }
    objects_.resize(kept);
    quiet_.resize(kept);
    std::erase_if(pendingStart_, [](const Ref<Component>& c) { return !c; });
    // OnDestroy handlers may have asked for more destruction; it goes now too.
    if (anyDestroyRequested_) CommitDestruction();
}

// --- scenes ------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("Scene not found: " + name);
        return;
    }
    requestedScene_ = name;
    sceneRequested_ = true;
}

void Engine::ReloadScene() {
    if (!sceneName_.empty()) LoadScene(sceneName_);
}

void Engine::ApplySceneLoad() {
    sceneRequested_ = false;
    for (auto& obj : objects_)
        if (!obj->transform_.parent_ && !obj->keepAcrossScenes_) Destroy(*obj);
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](auto& d) {
                                             auto o = d.second.lock();
                                             return !o || o->isDestroyed();
                                         }),
                          delayedDestroy_.end());
    CommitDestruction();
    sceneName_ = requestedScene_;
    BeginBuild();
    scenes_[sceneName_](*this);
    EndBuild();
    if (onSceneLoaded) onSceneLoaded(sceneName_);
}

// --- routines ----------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(GameObject& owner, float delaySeconds,
                                   std::function<void()> fn) {
    if (owner.isDestroyed() || !owner.activeInHierarchy() || !fn) {
        auto state = std::make_shared<RoutineHandle::State>();
        state->pending = false;
        return RoutineHandle(state);
    }
    // Routines that reschedule themselves (a ship's loops) would otherwise cost a heap
    // allocation each time: reuse the state of one that ended and that no handle sees.
    std::shared_ptr<RoutineHandle::State> state;
    if (spareRoutines_.empty()) {
        state = std::make_shared<RoutineHandle::State>();
    } else {
        state = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
        state->pending = true;
    }
    state->due = time_.time + std::max(0.0f, delaySeconds);
    state->seq = ++routineSeq_;
    state->owner = owner.weak_from_this();
    state->ownerObject = &owner;
    state->epoch = owner.routineEpoch_;
    state->fn = std::move(fn);
    routines_.push_back(state);
    return RoutineHandle(state);
}

void Engine::StopRoutines(GameObject& obj) {
    // One step of the object's epoch ends them all (no walk over every routine, which
    // made destroying many objects quadratic); RunRoutines lets go of them.
    ++obj.routineEpoch_;
}

std::size_t Engine::PendingRoutineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](auto& r) { return RoutineHandle::Live(*r); }));
}

double Engine::NextDueTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& r : routines_)
        if (RoutineHandle::Live(*r)) next = std::min(next, r->due);
    for (const auto& [due, obj] : delayedDestroy_) next = std::min(next, due);
    return next;
}

void Engine::RunRoutines() {
    auto& due = dueRoutines_;
    due.clear();
    for (auto& r : routines_)
        if (r->due <= time_.time + kTimeEpsilon && RoutineHandle::Live(*r)) due.push_back(r.get());
    // Sequence numbers are unique, so this order is total (and needs no buffer).
    std::sort(due.begin(), due.end(),
              [](const RoutineHandle::State* a, const RoutineHandle::State* b) {
                  return a->due != b->due ? a->due < b->due : a->seq < b->seq;
              });
    for (RoutineHandle::State* r : due) {
        // Cancelled, or its object hidden or destroyed, by an earlier routine. Live also
        // says the owner is still there: objects are freed only at the frame's end.
        if (!RoutineHandle::Live(*r)) continue;
        r->pending = false;
        if (!Runnable(*r->ownerObject)) continue;
        auto fn = std::move(r->fn);
        r->fn = nullptr;
        fn();
    }
    due.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto& r = routines_[i];
        if (RoutineHandle::Live(*r)) {
            if (kept != i) routines_[kept] = std::move(r);
            ++kept;
        } else if (r.use_count() == 1 && spareRoutines_.size() < kMaxSpareRoutines) {
            r->owner.reset();
            r->ownerObject = nullptr;
            r->fn = nullptr;
            r->pending = false;
            spareRoutines_.push_back(std::move(r));
        } else {
            r->pending = false;  // a handle may still ask
            r->fn = nullptr;     // what it holds goes now
        }
    }
    routines_.resize(kept);
}

// --- the frame ---------------------------------------------------------------------

template <class Fn>
void Engine::ForEachLiveComponent(std::uint8_t idleBit, Fn&& fn) {
    // Walked in place. Objects created during the pass are appended and wait for the next
    // one (after their start handler); destruction only marks, so nothing leaves the list
    // before the frame's end. Indexes, not iterators: handlers may grow the lists.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (quiet_[i] & idleBit) continue;
        GameObject& obj = *objects_[i];
        // Whether the object runs is asked before each handler that is due (the one before
        // may have hidden or destroyed it): most objects have no handler for the pass and
        // cost no walk up their parents.
        bool quiet = true;
        std::size_t k = 0;
        for (; k < obj.components_.size(); ++k) {
            Component* c = obj.components_[k].get();
            if (!c->started_ || (c->idle_ & idleBit)) continue;
            if (!Runnable(obj)) break;
            fn(*c);
            quiet = quiet && (c->idle_ & idleBit);  // it ran the empty default
        }
        if (quiet && k == obj.components_.size()) quiet_[i] |= idleBit;
    }
}

void Engine::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // Compacted in place. Start handlers may add components; those are started in the same
    // pass. A component that cannot start now (hidden) leaves the list: it comes back when
    // its object shows (ActiveChanged).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_) continue;
        if (!c->created_) {
            if (kept != i) pendingStart_[kept] = std::move(pendingStart_[i]);
            ++kept;  // still being built
            continue;
        }
        if (!Runnable(c->gameObject())) continue;
        c->started_ = true;
        Wake(c->gameObject());
        c->OnStart();
    }
    pendingStart_.resize(kept);
}

void Engine::ProcessInput() {
    // Each event is whole before the next: the scene it asked for is there, what it made
    // has started and what it ended is gone, however the events of one boundary were
    // spread over frames.
    auto settle = [this] { Settle(); };
    auto& pointers = pointersDelivered_;
    pointers.clear();
    pointers.swap(pointerQueue_);
    for (auto& e : pointers) {
        if (inputGate && !inputGate(nullptr)) continue;
        switch (e.phase) {
            case PointerPhase::Down: ui_->PointerDown(e.point, e.pointer); break;
            case PointerPhase::Move: ui_->PointerMove(e.point, e.pointer); break;
            case PointerPhase::Up: ui_->PointerUp(e.point, e.pointer); break;
        }
        settle();
    }
    pointers.clear();
    auto& keys = keysDelivered_;
    keys.clear();
    keys.swap(keyQueue_);
    for (auto& key : keys) {
        if (inputGate && !inputGate(&key)) continue;
        if (!ui_->Key(key)) ForEachLiveComponent(0, [&](Component& c) { c.OnKey(key); });
        settle();
    }
    keys.clear();
    auto& actions = actionsDelivered_;
    actions.clear();
    actions.swap(actionQueue_);
    for (auto& action : actions) {
        action();
        settle();
    }
    actions.clear();
}

void Engine::Settle() {
    if (sceneRequested_) ApplySceneLoad();
    RunPendingStarts();
    CommitDestruction();
}

void Engine::Boundary() {
    Settle();
    if (onBoundary) onBoundary();
    ProcessInput();
}

void Engine::DelayedDestruction() {
    if (delayedDestroy_.empty()) return;
    // Compacted in place: what is not due yet stays, in its order.
    std::size_t kept = 0;
    bool any = false;
    // Only what is due is looked at closely: most entries wait.
    for (std::size_t i = 0; i < delayedDestroy_.size(); ++i) {
        auto& entry = delayedDestroy_[i];
        if (entry.second.expired()) continue;  // gone already
        if (entry.first > time_.time + kTimeEpsilon) {
            if (kept != i) delayedDestroy_[kept] = std::move(entry);
            ++kept;
            continue;
        }
        if (auto obj = entry.second.lock(); obj && !obj->isDestroyed()) {
            Destroy(*obj);
            any = true;
        }
    }
    delayedDestroy_.resize(kept);
    if (any) CommitDestruction();
}

void Engine::FixedStep() {
    Boundary();
    // Game time is a sum of steps, never of frames; inside a step it reads the time the
    // step reaches. A step's length is taken to the nanosecond, so that 50 steps of 0.02f
    // make a second and a routine due on a whole second meets its step.
    time_.time += std::round(static_cast<double>(time_.fixedDeltaTime) * 1e9) / 1e9;
    ++time_.fixedStepCount;
    time_.deltaTime = time_.fixedDeltaTime;
    RunPendingStarts();
    ForEachLiveComponent(Component::kIdleStep, [](Component& c) { c.OnPhysicsStep(); });
    physics_->Step(time_.fixedDeltaTime);
    for (auto& contact : physics_->BegunContacts()) {
        auto a = contact.a.lock();
        auto b = contact.b.lock();
        if (!a || !b || !Runnable(*a) || !Runnable(*b)) continue;
        // Both sides hear of a contact that began, even if the first one's handler asks
        // for the other's destruction (that happens at the step's end).
        auto tell = [](const std::shared_ptr<GameObject>& self, GameObject& other) {
            for (std::size_t i = 0; i < self->components_.size(); ++i) {
                if (!self->activeInHierarchy()) return;
                Component* c = self->components_[i].get();
                if (c->started_) c->OnContactBegin(other);
            }
        };
        tell(a, *b);
        tell(b, *a);
    }
    RunRoutines();
    RunPendingStarts();
    CommitDestruction();
    DelayedDestruction();
}

void Engine::Frame(double dt) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double frameSeconds = std::clamp(dt, 0.0, kMaxFrameSeconds);

    // 1. The boundary after the last step: a scene load asked for, then input. What came
    //    from outside (loaded clips, services' answers) touches no rule.
    Boundary();
    resources_->Poll();
    services_->Poll();

    // 2. Fixed steps.
    time_.unscaledDeltaTime = static_cast<float>(frameSeconds);
    // Away from the game, game time stands still whatever the time scale.
    const float scale = focused_ ? std::max(0.0f, time_.timeScale) : 0.0f;
    const double scaled = frameSeconds * scale;
    time_.realTime += frameSeconds;
    fixedOwed_ += scaled;
    int steps = 0;
    while (time_.fixedDeltaTime > 0 && fixedOwed_ >= time_.fixedDeltaTime * (1 - 1e-6)) {
        if (ReachedTimeLimit()) {
            fixedOwed_ = 0;  // the run's end: no step past it, at any frame rate
            break;
        }
        fixedOwed_ -= time_.fixedDeltaTime;
        FixedStep();
        if (++steps >= kMaxStepsPerFrame) {
            fixedOwed_ = 0;
            break;
        }
    }
    if (fixedOwed_ < 0) fixedOwed_ = 0;

    // 3. Starts and frame handlers: they draw, from the state the steps left.
    time_.deltaTime = static_cast<float>(scaled);
    RunPendingStarts();
    ForEachLiveComponent(Component::kIdleFrame, [](Component& c) { c.OnFrame(); });

    // 4. Late frame.
    ForEachLiveComponent(Component::kIdleLateFrame, [](Component& c) { c.OnLateFrame(); });

    // 5. Destruction asked for by frame handlers.
    CommitDestruction();

    ++time_.frameCount;
    lastFrameMicros_ = std::chrono::duration<double, std::micro>(
                           std::chrono::steady_clock::now() - wallStart).count();
}

void Engine::SetFocused(bool focused) {
    if (focused_ && !focused) QueueKey({KeyPress::Kind::FocusLost, "", ""});
    focused_ = focused;
}

void Engine::QueueKey(KeyPress key) { keyQueue_.push_back(std::move(key)); }

void Engine::QueueAction(std::function<void()> action) {
    if (action) actionQueue_.push_back(std::move(action));
}

void Engine::QueuePointer(PointerPhase phase, Vec2 canvasPoint, int pointer) {
    pointerQueue_.push_back({phase, canvasPoint, pointer});
}

}  // namespace platform
