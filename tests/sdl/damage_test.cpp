// Drawing only the damaged part of a changed frame gives exactly the pixels of drawing the
// whole frame, through a real battle (ships, shells, effects, the shaking camera).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay.hpp"
#include "app/player_options.hpp"
#include "content/scenes.hpp"
#include "platform/sdl/draw_list.hpp"
#include "sdl/sdl_fixture.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;
using namespace sdltest;

namespace {

class Damage : public SdlFixture {
protected:
    void SetUp() override { BackToProcessStart(); }
    void TearDown() override {
        SdlFixture::TearDown();
        BackToProcessStart();
    }
};

}  // namespace

TEST_F(Damage, FramesDrawnInPartEqualFramesDrawnWhole) {
    Arg::prefs = &engine.prefs();
    Open(270, 480);
    scenes::RegisterScenes(engine);
    AddAutoplayer(engine, PlayerOptions({.level = 1, .cps = 6, .accuracy = 0.8}));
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

// The damage of two lists, on their own: a copy that looks the same is damage when its
// texture was made since the last frame (it may sit where a freed one was), and damage far
// apart stays apart when there are more changes than rectangles.
TEST(DamageOfLists, NewTexturesAndFarApartChanges) {
    SoftwareTarget target(200, 400);
    SDL_Texture* texture = target.Texture(10, 10);
    ASSERT_TRUE(texture);

    sdl::DrawList before, after;
    for (sdl::DrawList* list : {&before, &after}) {
        list->Fill({0, 0, 200, 400}, {0, 0, 0, 255});
        list->Copy(texture, {50, 50, 10, 10}, 255);
    }
    sdl::DrawList::Damage damage;
    damage.Compute(before, after, 200, 400);
    EXPECT_FALSE(damage.everything());
    EXPECT_TRUE(damage.rects().empty());
    damage.Compute(before, after, 200, 400, {texture});
    ASSERT_EQ(damage.rects().size(), 1u);
    const auto r = damage.rects()[0];
    EXPECT_TRUE(r.x <= 50 && r.y <= 50 && r.x + r.w >= 60 && r.y + r.h >= 60);
    EXPECT_LT(r.w * r.h, 30 * 30);

    // One small move at the bottom, then twenty in two rows at the top: more than the
    // rectangles kept, yet the one at the bottom is not joined to those at the top.
    sdl::DrawList many, moved;
    for (sdl::DrawList* list : {&many, &moved}) list->Fill({0, 0, 200, 400}, {0, 0, 0, 255});
    many.Copy(texture, {100, 380, 10, 10}, 255);
    moved.Copy(texture, {101, 380, 10, 10}, 255);
    for (int i = 0; i < 20; ++i) {
        const float x = float(i % 10 * 20), y = float(i / 10 * 30);
        many.Copy(texture, {x, y, 10, 10}, 255);
        moved.Copy(texture, {x, y + 1, 10, 10}, 255);
    }
    damage.Compute(many, moved, 200, 400);
    ASSERT_FALSE(damage.everything());
    float area = 0;
    for (const auto& d : damage.rects()) area += d.w * d.h;
    EXPECT_LT(area, 200 * 400 / 4);
}

// What an unchanged opaque fill, or the opaque core of a copy, drawn after it hides is no
// damage: a copy moving under a band across the top costs nothing, one half under it is
// damage below the band only, and a band that is itself new, translucent, or drawn before
// the copy hides nothing.
TEST(DamageOfLists, OpaqueThingsDrawnLaterHideWhatMovesUnderThem) {
    SoftwareTarget target(200, 400);
    SDL_Texture* texture = target.Texture(10, 10);
    SDL_Texture* panel = target.Texture(200, 110);
    ASSERT_TRUE(texture && panel);
    const sdl::DrawList::Rect band{0, 0, 200, 100.5f};  // SDL fills rows 0 to 99
    const sdl::DrawList::Rgba opaque{10, 20, 30, 255}, translucent{10, 20, 30, 200};
    enum class Band { Fill, CopyWithCore, CopyWithoutCore };
    struct Case {
        const char* what;
        float fromY, toY;  // the copy's top before and after
        Band kind;
        sdl::DrawList::Rgba bandBefore, bandAfter;
        bool bandFirst;
        float damageTop, damageBottom;  // -1: no damage
    };
    const Case cases[] = {
        {"under the band", 20, 30, Band::Fill, opaque, opaque, false, -1, -1},
        {"half under it", 85, 95, Band::Fill, opaque, opaque, false, 100, 105},
        {"under a translucent band", 20, 30, Band::Fill, translucent, translucent, false, 20, 40},
        {"under a band that is new", 20, 30, Band::Fill, translucent, opaque, false, 0, 102},
        {"over the band", 20, 30, Band::Fill, opaque, opaque, true, 20, 40},
        {"under a copy's opaque core", 20, 30, Band::CopyWithCore, opaque, opaque, false, -1, -1},
        {"under a copy with none", 20, 30, Band::CopyWithoutCore, opaque, opaque, false, 20, 40},
    };
    sdl::DrawList::Damage damage;
    for (const Case& c : cases) {
        sdl::DrawList before, after;
        for (sdl::DrawList* list : {&before, &after}) {
            const bool isBefore = list == &before;
            auto drawBand = [&] {
                if (c.kind == Band::Fill)
                    list->Fill(band, isBefore ? c.bandBefore : c.bandAfter);
                else
                    list->Copy(panel, 200, 110, {0, 0, 200, 110}, 255,
                               c.kind == Band::CopyWithCore ? sdl::DrawList::Rect{0, 0, 200, 100}
                                                            : sdl::DrawList::Rect{});
            };
            list->Fill({0, 0, 200, 400}, {0, 0, 0, 255});
            if (c.bandFirst) drawBand();
            list->Copy(texture, {50, isBefore ? c.fromY : c.toY, 10, 10}, 255);
            if (!c.bandFirst) drawBand();
        }
        damage.Compute(before, after, 200, 400);
        ASSERT_FALSE(damage.everything()) << c.what;
        if (c.damageTop < 0) {
            EXPECT_TRUE(damage.rects().empty()) << c.what;
            continue;
        }
        ASSERT_FALSE(damage.rects().empty()) << c.what;
        float top = 400, bottom = 0;
        for (const auto& r : damage.rects()) {
            top = std::min(top, r.y);
            bottom = std::max(bottom, r.y + r.h);
        }
        EXPECT_EQ(top, c.damageTop) << c.what;
        EXPECT_EQ(bottom, c.damageBottom) << c.what;
    }
}
