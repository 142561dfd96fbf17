// Drawing a settled frame allocates nothing either: the drawer's lists keep their room and
// the caches look rasters up by keys built in place. The menu and a battle played by the
// built-in player, drawn offscreen by SDL's software renderer; frames that create objects,
// rasters or the drawer's record of an element newly shown are told apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "allocation_counter.hpp"
#include "app/autoplay.hpp"
#include "app/player_options.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/sdl/backend.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

struct Case {
    const char* name;
    const char* scene;  // measured once this scene has run a while
    bool player;        // the built-in player plays a battle
    int minSteady;      // frames of the 600 that must be settled for the figure to mean much
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DrawAllocation : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(DrawAllocation, SettledFramesDrawWithoutAllocating) {
    const Case& c = GetParam();
    Log::SetEcho(false);
    BackToProcessStart();
    ScratchDir dir;
    Engine engine(Engine::Options{dir.str(), 5, {KEYSTRIKE_BUILD_DIR}});
    scenes::RegisterScenes(engine);
    sdl::WindowOptions options;
    options.offscreen = true;
    options.audio = false;
    std::string error;
    auto backend = sdl::Backend::Open(options, engine, error);
    ASSERT_TRUE(backend) << error;
    if (c.player) {
        AddAutoplayer(engine, PlayerOptions({.level = 1, .cps = 4, .accuracy = 0.9}));
    }
    engine.LoadScene(scenes::kStartup);
    auto frame = [&] {
        engine.Frame(1.0 / 60);
        backend->Draw();
    };
    for (int i = 0; i < 60 * 30 && engine.sceneName() != c.scene; ++i) frame();
    ASSERT_EQ(engine.sceneName(), c.scene);
    for (int i = 0; i < 180; ++i) frame();  // every raster of the scene made once

    auto newWork = [&] {
        return engine.objectsCreated() + backend->pictureRasterCount() +
               backend->textRasterCount() + backend->drawnElementsTracked();
    };
    int steady = 0, allocating = 0;
    for (int i = 0; i < 600; ++i) {
        const std::uint64_t before = newWork();
        allocation_counter::Start();
        frame();
        const std::uint64_t n = allocation_counter::Stop();
        // A new object, a picture or text of a size or content not drawn before (the streak
        // bar a little longer, a new coin total), or an element shown for the first time is
        // new work, not a settled frame.
        if (newWork() != before) continue;
        ++steady;
        if (n) {
            ++allocating;
            std::fprintf(stderr, "frame %d: %llu allocations\n", i,
                         static_cast<unsigned long long>(n));
        }
    }
    EXPECT_GE(steady, c.minSteady);
    EXPECT_EQ(allocating, 0);
    backend.reset();
    BackToProcessStart();
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawAllocation,
                         ::testing::Values(Case{"Menu", scenes::kMenu, false, 590},
                                           Case{"Battle", scenes::kMainScene, true, 400}),
                         [](const auto& p) { return std::string(p.param.name); });
