// The engine: owns the scene objects, game time, timed routines, scenes, physics, the UI
// model, audio, resources, preferences and game services. One thread; the backend calls
// Frame(dt) once per frame and draws afterwards.
//
// Frame contract (the order every game rule relies on). Each Frame(dt), dt = real seconds:
//  1. A scene load asked for during the last frame happens now: every object not kept
//     across scenes is destroyed (its routines end, OnDestroy runs), the new scene is
//     built, then OnCreate runs for every new object and OnAppear for every new active one.
//  2. Input: queued pointer events go to the UI (topmost element first; buttons fire,
//     sliders report change and release); queued key presses go to the UI's key
//     bindings, and those no binding takes to OnKey of every active object.
//  3. Fixed steps: game time advances by min(dt, 1/3) × timeScale. While at least one
//     fixed step (fixedDeltaTime of game time, 0.02 by default) is owed: pending OnStart
//     handlers; OnPhysicsStep handlers; the physics step; OnContactBegin for contacts that
//     began in that step (both objects are told).
//  4. Pending OnStart handlers (objects created since), then OnFrame handlers.
//  5. Timed routines and delayed calls that are due in game time, oldest first.
//     Routines started during this pass wait for the next frame.
//  6. OnLateFrame handlers.
//  7. Destruction: objects destroyed during the frame go now, then delayed destructions
//     that are due; their routines end with them.
//  8. Drawing (the backend, after Frame returns).
//
// Handlers run only for objects active in the hierarchy and not marked for destruction.
// OnCreate runs once when the object is created (inside Instantiate for a template copy),
// whether or not it is active; OnAppear each time the object becomes active in the
// hierarchy, first at creation; OnStart once, before the object's first physics step or
// frame, once it is active. Objects created inside a handler are live at once (they can
// be found, moved, hidden) but get their OnStart before their own first step. Within one
// moment, objects are called in creation order, components in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/random.hpp"

namespace platform {

class Physics;
class Ui;
class Audio;
class Resources;
class Prefs;
class GameServices;

/// Game time. Handlers read it through Engine::time().
struct Time {
    /// Seconds of game time of the current frame; inside a physics step, the fixed step.
    float deltaTime = 0;
    /// Real seconds of the current frame (capped at 1/3).
    float unscaledDeltaTime = 0;
    /// Game seconds since the engine started.
    double time = 0;
    /// Real seconds since the engine started (sum of capped frame times).
    double realTime = 0;
    /// Game time runs at this rate; 0.2 during the pause.
    float timeScale = 1;
    /// Game seconds of one physics step.
    float fixedDeltaTime = 0.02f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
};

/// A key press from a physical keyboard or a code-driven player.
struct KeyPress {
    /// FocusLost: the window lost the input focus (a battle pauses as its pause button does).
    /// Backspace: the battle lets its target go.
    enum class Kind { Text, Escape, FocusLost, Backspace, Other };
    Kind kind = Kind::Text;
    /// The typed letter (UTF-8), lower case; empty for non-letters.
    std::string text;
    /// For letter keys: the Latin letter printed on that key position of a US layout
    /// ("q" for the key left of "w"), whatever the system layout; empty otherwise.
    std::string position;
};

/// A timed routine or delayed call. Copies share the routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// True while the routine is waiting to run.
    bool pending() const;
    /// Stops it; running it later is then impossible. Safe on an empty handle.
    void Cancel();
    explicit operator bool() const { return pending(); }

private:
    friend class Engine;
    struct State;
    explicit RoutineHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    /// Not cancelled, and its object neither gone nor hidden or destroyed since it began.
    static bool Live(const State& s);
    std::shared_ptr<State> state_;
};

/// The live objects in creation order, read in place: nothing is copied. Objects created
/// while it is walked are not visited (as with a snapshot); none leaves it before the
/// frame's end. Do not keep it across frames.
class ObjectList {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = GameObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = GameObject* const*;
        using reference = GameObject*;
        iterator(const std::vector<std::shared_ptr<GameObject>>* objects, std::size_t at)
            : objects_(objects), at_(at) {}
        GameObject* operator*() const { return (*objects_)[at_].get(); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        const std::vector<std::shared_ptr<GameObject>>* objects_;
        std::size_t at_;
    };

    explicit ObjectList(const std::vector<std::shared_ptr<GameObject>>& objects)
        : objects_(&objects), count_(objects.size()) {}
    iterator begin() const { return {objects_, 0}; }
    iterator end() const { return {objects_, count_}; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    GameObject* operator[](std::size_t i) const { return (*objects_)[i].get(); }
    GameObject* front() const { return (*this)[0]; }

private:
    const std::vector<std::shared_ptr<GameObject>>* objects_;
    std::size_t count_;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    struct Options {
        std::string dataDir;             ///< empty: nothing is stored on disk
        std::uint64_t seed = 0;          ///< 0: seeded from the clock
        std::vector<std::string> resourceRoots;  ///< folders searched for data files
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (the last one constructed and not yet destroyed).
    /// Static game operations (PlaySound, Shake, SaveTheGame…) reach the engine here.
    static Engine& Current();
    static bool HasCurrent();
    /// `chosen` when given (tests hand their own store), else the current engine's store,
    /// else none.
    static Prefs* PrefsOr(Prefs* chosen);

    /// Runs one frame (see the contract above). dt: real seconds since the last frame.
    void Frame(double dt);

    // --- objects -------------------------------------------------------------------
    /// A new empty object (a root, or a child of `parent`), live at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// A copy of `tmpl` at world position `position`, optionally a child of `parent`.
    GameObject& Instantiate(const Template& tmpl, Vec3 position, GameObject* parent = nullptr);
    /// Destroys the object and its descendants at the end of this frame.
    void Destroy(GameObject& obj);
    /// Destroys the object after `delaySeconds` of game time (at a frame's end).
    void Destroy(GameObject& obj, float delaySeconds);
    /// The first live object with this name that is active in the hierarchy, or nullptr.
    GameObject* Find(const std::string& name) const;
    /// Every live object, in creation order (includes inactive ones).
    ObjectList Objects() const { return ObjectList(objects_); }
    std::size_t ObjectCount() const { return objects_.size(); }
    /// Objects created since the engine started (templates' copies and their children too).
    std::uint64_t objectsCreated() const { return objectsCreated_; }
    /// The object survives scene loads (with its descendants). Applies to its root.
    void KeepAcrossScenes(GameObject& obj);

    // --- scenes --------------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// Asks for a scene load; it happens at the start of the next frame. Unknown names
    /// write one log line and change nothing.
    void LoadScene(const std::string& name);
    /// Asks for a reload of the current scene.
    void ReloadScene();
    const std::string& sceneName() const { return sceneName_; }
    /// Called after each scene load with the new scene's name (the report listens).
    std::function<void(const std::string&)> onSceneLoaded;
    /// Called with the path of a file the player dropped onto the window (the backend
    /// calls it between frames); nothing happens when it is not set.
    std::function<void(const std::string&)> onFileDropped;

    // --- time and randomness -------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// The rules' random stream (seeded from Options::seed).
    Random& random() { return random_; }
    /// A separate stream for decoration (scenery), so it never changes a seeded battle.
    Random& decorRandom() { return decorRandom_; }

    // --- subsystems ----------------------------------------------------------------
    Physics& physics() { return *physics_; }
    Ui& ui() { return *ui_; }
    Audio& audio() { return *audio_; }
    Resources& resources() { return *resources_; }
    Prefs& prefs() { return *prefs_; }
    GameServices& services() { return *services_; }
    void SetServices(std::unique_ptr<GameServices> services);
    const Options& options() const { return options_; }

    // --- input (the backend queues, Frame delivers in step 2) ----------------------
    void QueueKey(KeyPress key);
    /// The player's attention: the backend calls SetFocused(false) when the window loses the
    /// input focus, the app goes to the background or the page becomes hidden, and
    /// SetFocused(true) when the player is back. While unfocused, game time stands still
    /// (no physics steps, no routines, no game-time animations); losing the focus also
    /// queues a FocusLost key press, so the battle is found on its pause panel.
    void SetFocused(bool focused);
    bool focused() const { return focused_; }
    /// Pointer events in canvas pixels (see ui.hpp). `pointer` tells fingers apart (the
    /// mouse is 0), so that two thumbs can press two keys at once.
    enum class PointerPhase { Down, Move, Up };
    void QueuePointer(PointerPhase phase, Vec2 canvasPoint, int pointer = 0);

    // --- routines (used by Component) ----------------------------------------------
    RoutineHandle StartRoutine(GameObject& owner, float delaySeconds, std::function<void()> fn);
    /// Ends every routine of `obj` (not of its children).
    void StopRoutines(GameObject& obj);
    std::size_t PendingRoutineCount() const;
    /// Game time at which the next routine, delayed call or delayed destruction is due;
    /// infinity when none waits. A runner with nothing moving on screen sleeps until then.
    double NextDueTime() const;

    /// Wall-clock microseconds of the last Frame call (for the report).
    double lastFrameMicros() const { return lastFrameMicros_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    struct Routine;

    void ApplySceneLoad();
    void BeginBuild();
    void EndBuild();
    void ComponentAdded(Component& c);
    void ActiveChanged(GameObject& obj, bool wasActive);
    void RunPendingStarts();
    void FixedStep();
    void RunRoutines();
    void CommitDestruction();
    void ProcessInput();
    /// Calls `fn` for every started component of every runnable object, skipping those
    /// whose handler is known to be the empty default (`idleBit`, 0 for none).
    template <class Fn>
    void ForEachLiveComponent(std::uint8_t idleBit, Fn&& fn);
    /// The object may have something to do in every pass again.
    void Wake(const GameObject& obj) {
        if (obj.slot_ < quiet_.size()) quiet_[obj.slot_] = 0;
    }
    bool Runnable(const GameObject& obj) const {
        return !obj.isDestroyed() && obj.activeInHierarchy();
    }

    Options options_;
    Time time_;
    Random random_;
    Random decorRandom_;
    double fixedOwed_ = 0;
    bool focused_ = true;
    double lastFrameMicros_ = 0;

    std::vector<std::shared_ptr<GameObject>> objects_;
    // Per object of objects_, the passes (Component::kIdle*) in which it has nothing to do:
    // each of its components is not started yet or has only the empty default handler.
    // Cleared when a component is added or starts. Kept apart from the objects, so that a
    // pass skips the quiet ones without reaching into them.
    std::vector<std::uint8_t> quiet_;
    std::uint64_t objectsCreated_ = 0;
    std::vector<std::shared_ptr<GameObject>> doomed_;  // scratch of CommitDestruction
    std::vector<Component*> pendingCreate_;
    std::vector<Ref<Component>> pendingStart_;
    int building_ = 0;
    bool anyDestroyRequested_ = false;
    std::vector<std::pair<double, std::weak_ptr<GameObject>>> delayedDestroy_;

    std::vector<std::shared_ptr<RoutineHandle::State>> routines_;
    // Scratch of one pass: the states stay in routines_ until the pass is over.
    std::vector<RoutineHandle::State*> dueRoutines_;
    std::vector<std::shared_ptr<RoutineHandle::State>> spareRoutines_;  // ended, unseen
    std::uint64_t routineSeq_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string requestedScene_;
    bool sceneRequested_ = false;

    std::vector<KeyPress> keyQueue_;
    struct PointerEvent {
        PointerPhase phase;
        Vec2 point;
        int pointer;
    };
    std::vector<PointerEvent> pointerQueue_;
    // What ProcessInput is delivering; swapped with the queues so both keep their room.
    std::vector<KeyPress> keysDelivered_;
    std::vector<PointerEvent> pointersDelivered_;

    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<GameServices> services_;
    Engine* previousCurrent_ = nullptr;
};

}  // namespace platform
