// The engine: owns the scene objects, game time, timed routines, scenes, physics, the UI
// model, audio, resources, preferences, game services, the storage notices, the screen's
// shape and the run session, an opaque slot where the game keeps the records of its run
// (platform/run_session.hpp; the game's view of it is state/game_session.hpp). One
// thread; the backend calls Frame(dt) once per frame and draws afterwards.
//
// The rules live on the step grid: everything that changes the game's state happens at a
// step boundary or inside a step, with the step's fixed time, so the frame rate, a busy
// machine or a window's real time never changes what a run of steps and its input does.
// Frames only draw what the steps left.
//
// A step boundary (the moment after step N and before step N+1; N = fixedStepCount):
//  a. A scene load asked for happens: every object not kept across scenes is destroyed
//     (its routines end, OnDestroy runs), the new scene is built, OnCreate runs for every
//     new object and OnAppear for every new active one, then OnStart for them.
//  b. onBoundary, when set (a replay hands its events in here).
//  c. Input: queued pointer events go to the UI (topmost element first; buttons fire,
//     sliders report change and release), queued key presses to the UI's key bindings and
//     those no binding takes to OnKey of every active object, then queued actions. After
//     each event the scene load it asked for happens, what it created has started and
//     what it destroyed is gone, so events of one boundary do the same whether they came
//     in one frame or in several.
//  A boundary is met before every step and at the start of every frame: frames without a
//  step meet the same boundary again, and what they deliver belongs to it.
//
// A step (fixedDeltaTime of game time, 0.02 by default):
//  1. The boundary (a–c).
//  2. Game time advances by fixedDeltaTime (game time is a sum of steps) and
//     fixedStepCount by one: inside the step, handlers read the time it reaches and its
//     own number, the number of the boundary after it.
//  3. Pending OnStart handlers; OnPhysicsStep handlers; the physics step; OnContactBegin
//     for contacts that began in it (both objects are told).
//  4. Timed routines and delayed calls due by then, oldest first (those started in this
//     pass wait for the next step); pending OnStart handlers.
//  5. Destruction: objects destroyed during the step go, then delayed destructions due.
//
// Each Frame(dt), dt = real seconds:
//  1. The boundary after the last step (a–c); loaded clips and services' answers.
//  2. Steps: min(dt, 1/3) × timeScale of game time is owed (none while unfocused); while
//     a whole step is owed and the time limit is not reached, a step runs.
//  3. Pending OnStart handlers, then OnFrame handlers (deltaTime: the frame's game time).
//  4. OnLateFrame handlers.
//  5. Destruction asked for by frame handlers.
//  6. Drawing (the backend, after Frame returns).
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
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/screen_shape.hpp"

namespace platform {

class Physics;
class Ui;
class Audio;
class Resources;
class Prefs;
class GameServices;
class RunSession;
class Notices;

/// Game time. Handlers read it through Engine::time().
struct Time {
    /// Seconds of game time of the current frame; inside a step, the fixed step.
    float deltaTime = 0;
    /// Real seconds of the current frame (capped at 1/3).
    float unscaledDeltaTime = 0;
    /// Game seconds since the engine started: the sum of the steps run (frames add none).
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

    /// The engine of this process: the last one constructed and not yet destroyed. Engines
    /// may be destroyed in any order; the current one is always a live one.
    /// Static game operations that hold no handle of their own (SaveTheGame, the game
    /// session's parts) reach the engine here; PlaySound goes through the sound manager it
    /// names, and Shake only sets what the camera's shake reads.
    static Engine& Current();
    static bool HasCurrent();
    /// `chosen` when given (tests hand their own store), else the current engine's store,
    /// else none.
    static Prefs* PrefsOr(Prefs* chosen);

    /// Runs one frame (see the contract above). dt: real seconds since the last frame.
    void Frame(double dt);
    /// No step starts once game time has reached `seconds` (within half a step), so a run
    /// cut off there has run the same steps at any frame rate.
    void SetTimeLimit(double seconds) { timeLimit_ = seconds; }
    bool ReachedTimeLimit() const {
        return time_.time >= timeLimit_ - 0.5 * static_cast<double>(time_.fixedDeltaTime);
    }

    /// The game's records of this run (see platform/run_session.hpp): made with the engine,
    /// destroyed with it after its objects. The engine never looks inside.
    RunSession& session() { return *session_; }
    /// Drops every record of the session: the next use of each starts afresh.
    void NewSession();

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
    /// A stream that only hands out seeds (from Options::seed): the game draws one for each
    /// battle and seeds random() with it, so a battle's draws owe nothing to what came
    /// before it.
    Random& seedRandom() { return seedRandom_; }

    // --- subsystems ----------------------------------------------------------------
    Physics& physics() { return *physics_; }
    Ui& ui() { return *ui_; }
    Audio& audio() { return *audio_; }
    Resources& resources() { return *resources_; }
    Prefs& prefs() { return *prefs_; }
    /// What the player must be told about the game's storage this session (its stores
    /// raise them; see platform/notices.hpp).
    Notices& notices() { return *notices_; }
    /// The shape of the screen canvas (see platform/screen_shape.hpp).
    ScreenShape& screenShape() { return screenShape_; }
    const ScreenShape& screenShape() const { return screenShape_; }
    GameServices& services() { return *services_; }
    void SetServices(std::unique_ptr<GameServices> services);
    const Options& options() const { return options_; }

    // --- input (queued by the backend, delivered at the next step boundary) ----------
    void QueueKey(KeyPress key);
    /// Something to do at the next boundary, after the queued keys, as input is (a replay
    /// hands its recorded events in this way).
    void QueueAction(std::function<void()> action);
    /// Called at every step boundary before input is delivered; see the contract above.
    std::function<void()> onBoundary;
    /// When set, every key press (`key`) and pointer event (nullptr) is shown to it as it is
    /// delivered; false drops it. Queued actions always pass.
    std::function<bool(const KeyPress* key)> inputGate;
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
    void Boundary();
    /// A scene load asked for, then pending starts and destruction.
    void Settle();
    void DelayedDestruction();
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
    Random seedRandom_;
    double fixedOwed_ = 0;
    double timeLimit_ = std::numeric_limits<double>::infinity();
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
    std::vector<std::function<void()>> actionQueue_;
    std::vector<std::function<void()>> actionsDelivered_;
    // What ProcessInput is delivering; swapped with the queues so both keep their room.
    std::vector<KeyPress> keysDelivered_;
    std::vector<PointerEvent> pointersDelivered_;

    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Resources> resources_;
    ScreenShape screenShape_;
    std::unique_ptr<Notices> notices_;  // before the stores that raise them
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<GameServices> services_;
    std::unique_ptr<RunSession> session_;
};

}  // namespace platform
