// Drawing a settled frame allocates nothing either: the drawer's lists keep their room and
// the caches look rasters up by keys built in place. A battle played by the built-in player, drawn
// offscreen by SDL's software renderer; frames that create objects or rasters are told apart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "allocation_counter.hpp"
#include "app/autoplay.hpp"
#include "content/game_statics.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/sdl/backend.hpp"

using namespace platform;

TEST(DrawAllocation, SettledBattleFramesDrawWithoutAllocating) {
    Log::SetEcho(false);
    ResetGameStatics();
    ScratchDir dir;
    Engine engine(Engine::Options{dir.str(), 5, {KEYSTRIKE_BUILD_DIR}});
    scenes::RegisterScenes(engine);
    sdl::WindowOptions options;
    options.offscreen = true;
    options.audio = false;
    std::string error;
    auto backend = sdl::Backend::Open(options, engine, error);
    ASSERT_TRUE(backend) << error;
    AppOptions player;
    player.level = 1;
    player.cps = 4;
    player.accuracy = 0.9;
    AddAutoplayer(engine, player);
    engine.LoadScene(scenes::kStartup);
    auto frame = [&] {
        engine.Frame(1.0 / 60);
        backend->Draw();
    };
    for (int i = 0; i < 60 * 30 && engine.sceneName() != scenes::kMainScene; ++i) frame();
    ASSERT_EQ(engine.sceneName(), scenes::kMainScene);
    for (int i = 0; i < 180; ++i) frame();  // every raster of the battle made once

    int steady = 0, allocating = 0;
    for (int i = 0; i < 600; ++i) {
        const std::uint64_t created = engine.objectsCreated();
        const std::uint64_t rasters = backend->pictureRasterCount() + backend->textRasterCount();
        allocation_counter::Start();
        frame();
        const std::uint64_t n = allocation_counter::Stop();
        // A new object, or a picture or text of a size or content not drawn before (the
        // streak bar a little longer, a new coin total), is new work, not a settled frame.
        if (engine.objectsCreated() != created ||
            backend->pictureRasterCount() + backend->textRasterCount() != rasters)
            continue;
        ++steady;
        if (n) ++allocating;
    }
    EXPECT_GT(steady, 400);
    // What grows to a new high stays allocated: the drawer's record of the elements it has
    // drawn (an element shown for the first time) and the lists of the last frame's
    // operations and of their damage (more ships on screen than ever). That is a frame
    // now and then as the battle grows, never frame after frame (a string key per label
    // and sprite made every frame allocate before).
    EXPECT_LE(allocating, 10);
    backend.reset();
    ResetGameStatics();
}
