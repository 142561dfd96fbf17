// The engine's frame contract: handler order, start timing, activation, destruction,
// routines, scenes and time.
#include "platform/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.hpp"

using namespace platform;

namespace {

// Steps an engine frame by frame and compares the handler calls, object counts and clock values
// that result. Recorder components append to this one list, and tests clear it between phases so
// that a comparison covers only the frames since then. Creation and appearance are recorded as
// soon as a component is added to a shown object, while start waits for the next frame. A frame of
// kStepFrame holds one fixed step at normal speed, so expected counts can be worked out by hand.
std::vector<std::string> g_calls;

// Records every handler call as "<tag>.<handler>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void OnCreate() override { g_calls.push_back(tag_ + ".create"); }
    void OnAppear() override { g_calls.push_back(tag_ + ".appear"); }
    void OnHide() override { g_calls.push_back(tag_ + ".hide"); }
    void OnStart() override { g_calls.push_back(tag_ + ".start"); }
    void OnPhysicsStep() override { g_calls.push_back(tag_ + ".step"); }
    void OnFrame() override { g_calls.push_back(tag_ + ".frame"); }
    void OnLateFrame() override { g_calls.push_back(tag_ + ".late"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".destroy"); }

private:
    std::string tag_;
};

// The engine is new for each test because the fixture object is, but the call list and the log
// outlive it and are cleared in SetUp.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        Log::SetEcho(false);
        Log::Clear();
    }
    Engine engine{Engine::Options{"", 7, {}}};
};

// One frame of 1/50 s runs exactly one fixed step of 0.02 s.
constexpr double kStepFrame = 0.02;

}  // namespace

TEST_F(EngineTest, HandlersRunInContractOrder) {
    GameObject& obj = engine.CreateObject("a");
    obj.AddComponent<Recorder>("a");
    // Both calls arrive before any frame has run: they are made while the component is being
    // added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.appear"}));
    g_calls.clear();
    engine.Frame(kStepFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "a.step", "a.frame", "a.late"}));
    g_calls.clear();
    engine.Frame(kStepFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.step", "a.frame", "a.late"}));
}

TEST_F(EngineTest, TemplateCopyRunsCreationAfterTheRecipeAndStartBeforeItsFirstStep) {
    // The recipe notes "built" after adding its component. Seeing "built" first in the list
    // therefore shows that creation handlers are held back until the whole recipe has run.
    Template tmpl{"Ship", [](GameObject& o) {
                      o.AddComponent<Recorder>("ship");
                      g_calls.push_back("built");
                  }};
    GameObject& copy = engine.Instantiate(tmpl, {1, 2, 0});
    EXPECT_EQ(copy.name(), "Ship");
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"built", "ship.create", "ship.appear"}));

    // Created inside a physics step: live at once, started before its own first step.
    class Spawner : public Component {
    public:
        // Points at the test's local template, which must outlive the frames that use it.
        const Template* t = nullptr;
        // The frame below holds two physics steps; without this flag the second would spawn
        // another copy.
        bool done = false;
        void OnPhysicsStep() override {
            if (done) return;
            done = true;
            engine().Instantiate(*t, {});
            g_calls.push_back("spawned");
        }
    };
    g_calls.clear();
    engine.Frame(kStepFrame);  // the first copy starts and steps
    g_calls.clear();
    engine.CreateObject("spawner").AddComponent<Spawner>().t = &tmpl;
    engine.Frame(2 * kStepFrame);
    // The spawner starts and spawns in step 1; the new copy starts before step 2.
    std::vector<std::string> secondStepOnward(g_calls.begin() + 5, g_calls.end());
    // The first copy is older than the spawner, so its step comes first. The next four calls are
    // all made inside the spawner's step, with "spawned" last because Instantiate returns only
    // after the copy has appeared.
    EXPECT_EQ(std::vector<std::string>(g_calls.begin(), g_calls.begin() + 5),
              (std::vector<std::string>{"ship.step", "built", "ship.create", "ship.appear", "spawned"}));
    // Both copies share the tag "ship", but the first one started in an earlier frame, so this
    // start can only be the new copy's.
    EXPECT_EQ(secondStepOnward.front(), "ship.start");
}

TEST_F(EngineTest, HidingEndsRoutinesAndShowingRunsAppearanceAgain) {
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>("child");
    int fired = 0;
    // Due after 0.1 s, so it is still waiting when the parent is hidden after one frame of 0.02 s.
    RoutineHandle h = rec.StartRoutine(0.1f, [&] { ++fired; });
    engine.Frame(kStepFrame);
    g_calls.clear();
    // Only the parent's own flag changes; the child is hidden through it and still gets its hide
    // call.
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(h.pending());
    EXPECT_EQ(engine.Find("child"), nullptr);
    // Ten frames make 0.2 s, well past the 0.1 s at which the routine would have fired had it
    // survived.
    for (int i = 0; i < 10; ++i) engine.Frame(kStepFrame);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.hide"}));
    // A routine started on a hidden object never runs.
    EXPECT_FALSE(rec.StartRoutine(0, [&] { ++fired; }).pending());
    g_calls.clear();
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.appear"}));
    EXPECT_EQ(engine.Find("child"), &child);
}

TEST_F(EngineTest, HiddenObjectsStartOnceWhenFirstShown) {
    // Hidden from creation; a child under a hidden parent; one shown, hidden and shown again
    // between two frames; a component added while hidden.
    GameObject& hidden = engine.CreateObject("hidden");
    // Hidden before the component is added, so the recorder joins an object that is already out of
    // sight.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>("h");
    GameObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    engine.CreateObject("child", &parent).AddComponent<Recorder>("c");
    for (int i = 0; i < 5; ++i) engine.Frame(kStepFrame);
    g_calls.clear();
    // Shown twice before the next frame. If each showing queued a start of its own, h.start would
    // be counted twice.
    hidden.SetActive(true);
    hidden.SetActive(false);
    hidden.SetActive(true);
    parent.SetActive(true);
    engine.Frame(kStepFrame);
    // Counts single calls instead of comparing the whole list, so the order between the two
    // objects does not matter here.
    auto count = [](const std::string& call) {
        return std::count(g_calls.begin(), g_calls.end(), call);
    };
    EXPECT_EQ(count("h.start"), 1);
    EXPECT_EQ(count("c.start"), 1);
    EXPECT_EQ(count("h.frame"), 1);
    EXPECT_EQ(count("c.frame"), 1);
    // Shown again later: no second start.
    hidden.SetActive(false);
    engine.Frame(kStepFrame);
    g_calls.clear();
    hidden.SetActive(true);
    engine.Frame(kStepFrame);
    EXPECT_EQ(count("h.start"), 0);
    EXPECT_EQ(count("h.frame"), 1);
}

TEST_F(EngineTest, HandleOfAnEndedRoutineStaysEndedWhenRoutinesAreReused) {
    auto& rec = engine.CreateObject("a").AddComponent<Recorder>("a");
    int ran = 0;
    RoutineHandle first = rec.StartRoutine(0, [&] { ++ran; });
    // Adds 100 and not 1, so a run after cancelling could not pass for one of the ordinary
    // routines.
    RoutineHandle cancelled = rec.StartRoutine(0.5f, [&] { ran += 100; });
    cancelled.Cancel();
    engine.Frame(kStepFrame);
    EXPECT_EQ(ran, 1);
    // Many routines come and go after them; the old handles never see one of those.
    for (int i = 0; i < 20; ++i) {
        rec.StartRoutine(0, [&] { ++ran; });
        EXPECT_FALSE(first.pending());
        EXPECT_FALSE(cancelled.pending());
        engine.Frame(kStepFrame);
    }
    // One run from the first routine and one from each of the 20 in the loop: 1 + 20 = 21.
    EXPECT_EQ(ran, 21);
    RoutineHandle later = rec.StartRoutine(1, [&] { ++ran; });
    EXPECT_TRUE(later.pending());
    EXPECT_FALSE(first.pending());
    first.Cancel();  // cancelling an old handle touches nothing else
    EXPECT_TRUE(later.pending());
}

TEST_F(EngineTest, DestructionHappensAtFrameEndAndHandlesReadAsNone) {
    GameObject& obj = engine.CreateObject("a");
    GameObject& kid = engine.CreateObject("kid", &obj);
    auto& rec = obj.AddComponent<Recorder>("a");
    Ref<Recorder> ref(rec);
    Ref<GameObject> kidRef(kid);
    engine.Frame(kStepFrame);
    g_calls.clear();
    engine.Destroy(obj);
    EXPECT_FALSE(ref);      // reads as none once destruction is asked for
    EXPECT_FALSE(kidRef);   // descendants go with it
    EXPECT_EQ(engine.ObjectCount(), 2u);  // still there until the frame ends
    engine.Frame(kStepFrame);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    // The list holds nothing but the destroy call: an object marked for destruction gets no step,
    // frame or late call in the frame that removes it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.destroy"}));
}

TEST_F(EngineTest, DelayedDestructionFollowsGameTime) {
    GameObject& obj = engine.CreateObject("fx");
    engine.Destroy(obj, 0.5f);
    // At half speed a frame of 0.02 s adds 0.01 s of game time. 49 frames reach 0.49 s, just short
    // of the 0.5 s delay, and 52 more bring it to 1.01 s.
    engine.time().timeScale = 0.5f;
    for (int i = 0; i < 49; ++i) engine.Frame(kStepFrame);  // 0.49 s real = 0.245 s game
    EXPECT_EQ(engine.ObjectCount(), 1u);
    for (int i = 0; i < 52; ++i) engine.Frame(kStepFrame);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineTest, RoutinesRunInGameTimeOldestFirstAndCanBeCancelled) {
    auto& rec = engine.CreateObject("a").AddComponent<Recorder>("a");
    std::vector<int> order;
    // Started first but due last: the expected order {1, 2} shows that the due time decides, not
    // the order of starting.
    rec.StartRoutine(0.10f, [&] { order.push_back(2); });
    rec.StartRoutine(0.05f, [&] { order.push_back(1); });
    RoutineHandle cancelled = rec.StartRoutine(0.05f, [&] { order.push_back(99); });
    cancelled.Cancel();
    // A looping routine that schedules itself again, as the game's loops do.
    int loops = 0;
    // The lambda refers to the variable that holds it, so loop must stay alive for as long as
    // frames may run it.
    std::function<void()> loop = [&] {
        ++loops;
        rec.StartRoutine(0.1f, loop);
    };
    rec.StartRoutine(0.1f, loop);
    for (int i = 0; i < 50; ++i) engine.Frame(kStepFrame);  // 1 s
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Ten periods of 0.1 s fit in the 1 s run, but the tenth falls on its very edge, where
    // rounding may leave it out.
    EXPECT_GE(loops, 9);
    EXPECT_LE(loops, 10);
}

TEST_F(EngineTest, FixedStepsFollowTimeScaleAndStepLength) {
    class StepCounter : public Component {
    public:
        int steps = 0;
        void OnPhysicsStep() override { ++steps; }
    };
    auto& counter = engine.CreateObject("c").AddComponent<StepCounter>();
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 steps. A frame is shorter than a step, so
    // some frames run none and the remainder has to carry over.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(counter.steps, 50);
    // The pause: time at one fifth, the step shortened to match: still 50 steps a second.
    counter.steps = 0;
    engine.time().timeScale = 0.2f;
    // One real second is now 0.2 s of game time, and 0.2 / 0.004 = 50 steps again.
    engine.time().fixedDeltaTime = 0.2f * 0.02f;
    const double before = engine.time().time;
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    EXPECT_NEAR(counter.steps, 50, 1);
    EXPECT_NEAR(engine.time().time - before, 0.2, 1e-6);
    // A stall counts as a third of a second at most.
    counter.steps = 0;
    engine.time().timeScale = 1;
    engine.time().fixedDeltaTime = 0.02f;
    // Capped at about 0.333 s, the frame holds 0.333 / 0.02 = 16.7, so 16 whole steps and not the
    // 250 that 5 s would give.
    engine.Frame(5.0);
    EXPECT_NEAR(counter.steps, 16, 1);
}

TEST_F(EngineTest, SceneLoadKeepsMarkedObjectsAndReloadsByName) {
    int builds = 0;
    engine.RegisterScene("A", [&](Engine& e) {
        // Counts runs of the builder: the load and the reload by name make the 2 expected below.
        ++builds;
        e.CreateObject("fromA").AddComponent<Recorder>("fromA");
    });
    engine.RegisterScene("B", [](Engine& e) { e.CreateObject("fromB"); });
    GameObject& keeper = engine.CreateObject("keeper");
    // Not marked itself; it survives the scene changes because its parent is kept.
    engine.CreateObject("music", &keeper);
    engine.KeepAcrossScenes(keeper);
    engine.LoadScene("A");
    EXPECT_EQ(engine.Find("fromA"), nullptr);  // the load happens at the next frame
    engine.Frame(kStepFrame);
    EXPECT_EQ(engine.sceneName(), "A");
    ASSERT_NE(engine.Find("fromA"), nullptr);
    engine.ReloadScene();
    engine.Frame(kStepFrame);
    EXPECT_EQ(builds, 2);
    engine.LoadScene("B");
    engine.Frame(kStepFrame);
    EXPECT_EQ(engine.Find("fromA"), nullptr);
    EXPECT_NE(engine.Find("fromB"), nullptr);
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_NE(engine.Find("music"), nullptr);
    // An unknown name leaves the current scene in place and is reported in the log, without
    // stopping the frame.
    engine.LoadScene("Nowhere");
    engine.Frame(kStepFrame);
    EXPECT_EQ(engine.sceneName(), "B");
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back(), "Scene not found: Nowhere");
}

TEST_F(EngineTest, TransformsComposeParentPositionAndScale) {
    GameObject& parent = engine.CreateObject("p");
    parent.transform().SetLocalPosition({1, 1, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = engine.CreateObject("c", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // The child's offset is scaled by the parent before the parent's position is added: 1 + 2 * 1
    // = 3 and 1 + 2 * 0 = 1.
    EXPECT_EQ(child.transform().position(), (Vec3{3, 1, 0}));
    EXPECT_EQ(child.transform().lossyScale(), (Vec3{2, 2, 1}));
    child.transform().SetPosition({5, 5, 0});
    // Setting a world position works backwards through the parent: (5 - 1) / 2 = 2 on both x and
    // y.
    EXPECT_EQ(child.transform().localPosition(), (Vec3{2, 2, 0}));
}

TEST_F(EngineTest, SeededRandomIsReproducibleAndHonoursItsRanges) {
    // Equal seeds must give equal sequences, as long as both generators are asked for the same
    // things in the same order.
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const float x = a.Range(-0.7f, 0.7f);
        EXPECT_EQ(x, b.Range(-0.7f, 0.7f));
        EXPECT_GE(x, -0.7f);
        EXPECT_LE(x, 0.7f);
        const int k = a.Index(3);
        EXPECT_EQ(k, b.Index(3));
        // Index(3) yields 0, 1 or 2. Over 2000 draws both ends must turn up, which a range cut
        // short at either end would fail.
        sawLow |= k == 0;
        sawHigh |= k == 2;
        EXPECT_LT(k, 3);
        EXPECT_LE(a.InsideUnitSphere().Length(), 1.0f);
        // The result is dropped, but the draw is needed: without it b would fall behind a, and the
        // comparisons of the next round would fail.
        b.InsideUnitSphere();
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

// Engines destroyed in any order: the current engine is always one that is still alive.
// `e = std::make_unique<Engine>(...)` builds the new engine before the old one goes.
TEST(EngineLifetime, TheCurrentEngineIsAlwaysALiveOne) {
    ASSERT_FALSE(Engine::HasCurrent());
    auto engine = std::make_unique<Engine>(Engine::Options{});
    engine = std::make_unique<Engine>(Engine::Options{});  // replaces the first
    EXPECT_EQ(&Engine::Current(), engine.get());
    engine.reset();
    EXPECT_FALSE(Engine::HasCurrent());
    EXPECT_EQ(Engine::PrefsOr(nullptr), nullptr);  // under ASan: no read of a freed engine

    auto older = std::make_unique<Engine>(Engine::Options{});
    {
        Engine newer(Engine::Options{});
        older.reset();  // the older one goes first
        EXPECT_EQ(&Engine::Current(), &newer);
        EXPECT_EQ(Engine::PrefsOr(nullptr), &newer.prefs());
    }
    EXPECT_FALSE(Engine::HasCurrent());
}
