// Drawing only the damaged part of a changed frame gives exactly the pixels of drawing the
// whole frame, through a real battle (ships, shells, effects, the shaking camera).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay.hpp"
#include "content/game_statics.hpp"
#include "content/scenes.hpp"
#include "sdl/sdl_fixture.hpp"
#include "state/arg.hpp"

using namespace platform;
using namespace sdltest;

namespace {

class Damage : public SdlFixture {
protected:
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override {
        SdlFixture::TearDown();
        ResetGameStatics();
    }
};

}  // namespace

TEST_F(Damage, FramesDrawnInPartEqualFramesDrawnWhole) {
    Arg::prefs = &engine.prefs();
    Open(270, 480);
    scenes::RegisterScenes(engine);
    AppOptions o;
    o.level = 1;
    o.cps = 6;
    o.accuracy = 0.8;
    AddAutoplayer(engine, o);
    engine.LoadScene(scenes::kStartup);
    int compared = 0, differing = 0;
    for (int frame = 0; frame < 60 * 16; ++frame) {
        engine.Frame(1.0 / 60);
        const std::uint64_t before = backend->framesDrawnInPart();
        backend->Draw();
        if (backend->framesDrawnInPart() == before) continue;
        sdl::Backend::Pixels inPart;
        ASSERT_TRUE(backend->ReadOutput(inPart));
        sdl::Backend::Pixels whole;
        ASSERT_TRUE(backend->RedrawWhole(whole));
        ++compared;
        if (inPart.argb != whole.argb) {
            // Where the two differ, to see which element was cut short.
            int x0 = whole.width, y0 = whole.height, x1 = -1, y1 = -1, n = 0;
            for (std::size_t k = 0; k < whole.argb.size(); ++k) {
                if (inPart.argb[k] == whole.argb[k]) continue;
                const int x = static_cast<int>(k % whole.width);
                const int y = static_cast<int>(k / whole.width);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
                ++n;
            }
            ADD_FAILURE() << "frame " << frame << ": " << n << " pixels differ in (" << x0 << ", "
                          << y0 << ") - (" << x1 << ", " << y1 << ")";
            if (++differing > 3) break;
        }
    }
    EXPECT_GT(compared, 100);  // the battle was drawn in part most of the time
    EXPECT_EQ(engine.sceneName(), scenes::kMainScene);
}
