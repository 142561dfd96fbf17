// A frame of the running game allocates nothing once it has settled: the object and
// component passes, physics, routines, the UI's hit tests and the battle's rules reuse what
// they have. Frames that create objects (a shell fired, a pack of ships, an effect) allocate
// for the new objects only, and are told apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "allocation_counter.hpp"
#include "app/autoplay.hpp"
#include "app/player_options.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Tally {
    int steadyFrames = 0;  // frames that created no object
    std::uint64_t steadyAllocations = 0;
    int busyFrames = 0;
};

class SteadyFrameAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        BackToProcessStart();
    }
    void TearDown() override { BackToProcessStart(); }

    void Start(const AppOptions* player) {
        engine = std::make_unique<Engine>(Engine::Options{dir.str(), 5, {KEYSTRIKE_BUILD_DIR}});
        scenes::RegisterScenes(*engine);
        if (player) AddAutoplayer(*engine, *player);
        engine->LoadScene(scenes::kStartup);
    }
    void RunUntil(const char* scene, double extraSeconds) {
        for (int i = 0; i < 60 * 30 && engine->sceneName() != scene; ++i) engine->Frame(kFrame);
        ASSERT_EQ(engine->sceneName(), scene);
        for (int i = 0; i < static_cast<int>(extraSeconds * 60); ++i) engine->Frame(kFrame);
    }
    // `touches`: a finger taps an empty spot of the screen now and then, so that the UI's
    // hit tests run too.
    Tally Measure(int frames, bool touches = false) {
        Tally t;
        for (int i = 0; i < frames; ++i) {
            const std::uint64_t created = engine->objectsCreated();
            if (std::getenv("KEYSTRIKE_ALLOCATION_TRACE")) std::fprintf(stderr, "BEGIN\n");
            allocation_counter::Start();
            if (touches && i % 10 == 0) {
                const Vec2 empty{540, 30};
                engine->QueuePointer(Engine::PointerPhase::Down, empty);
                engine->QueuePointer(Engine::PointerPhase::Move, empty);
                engine->QueuePointer(Engine::PointerPhase::Up, empty);
            }
            engine->Frame(kFrame);
            const std::uint64_t n = allocation_counter::Stop();
            if (engine->objectsCreated() != created) {
                ++t.busyFrames;
                continue;
            }
            ++t.steadyFrames;
            t.steadyAllocations += n;
            if (n)
                std::fprintf(stderr, "frame %d: %llu allocations\n", i,
                             static_cast<unsigned long long>(n));
        }
        return t;
    }

    ScratchDir dir;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SteadyFrameAllocationTest, MenuFramesAllocateNothing) {
    Start(nullptr);
    RunUntil(scenes::kMenu, 2);
    Measure(60, true);  // the first taps fill the UI's caches
    const Tally t = Measure(600, true);
    EXPECT_EQ(t.steadyFrames, 600);
    EXPECT_EQ(t.steadyAllocations, 0u);
}

TEST_F(SteadyFrameAllocationTest, BattleFramesThatCreateNothingAllocateNothing) {
    const AppOptions o = PlayerOptions({.level = 1, .cps = 4, .accuracy = 0.9});
    Start(&o);
    RunUntil(scenes::kMainScene, 3);
    const Tally t = Measure(600);
    // Most frames only move what exists; some fire a shell or make an effect.
    EXPECT_GT(t.steadyFrames, 400);
    EXPECT_GT(t.busyFrames, 10);
    EXPECT_EQ(t.steadyAllocations, 0u);
}
