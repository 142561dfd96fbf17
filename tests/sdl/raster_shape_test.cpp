// What the picture cache knows of a raster's shape: the opaque core that lets a copy hide
// what lies under it, and rasters turned beforehand for spinning pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/turned_surface.hpp"
#include "sdl/sdl_fixture.hpp"

using namespace platform;
using namespace platform::sdl;

namespace {

class RasterShape : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(target.renderer());
    }
    sdltest::SoftwareTarget target{64, 64};
    SDL_Renderer* renderer = target.renderer();
    Resources resources{{KEYSTRIKE_BUILD_DIR}};
};

std::uint32_t& PixelOf(SDL_Surface* s, int x, int y) {
    return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

}  // namespace

TEST_F(RasterShape, OpaqueCoreIsFoundOnlyWhereEveryPixelIsOpaque) {
    PictureCache cache(renderer, resources);
    const auto* square = cache.RoundedRect(40, 20, 0, 0xFF336699u);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->coreX, 0);
    EXPECT_EQ(square->coreY, 0);
    EXPECT_EQ(square->coreWidth, 40);
    EXPECT_EQ(square->coreHeight, 20);
    // Rounded corners leave the middle: inside the rectangle, clear of the corners' reach
    // on at least one axis, and most of it.
    const auto* rounded = cache.RoundedRect(60, 30, 8, 0xFF336699u);
    ASSERT_TRUE(rounded);
    EXPECT_GE(rounded->coreX, 0);
    EXPECT_LE(rounded->coreX + rounded->coreWidth, 60);
    EXPECT_LE(rounded->coreY + rounded->coreHeight, 30);
    EXPECT_GT(rounded->coreWidth * rounded->coreHeight, 60 * 30 / 2);
    EXPECT_TRUE(rounded->coreX >= 2 || rounded->coreY >= 2);
    // Translucent, or hollow in the middle: none.
    const auto* translucent = cache.RoundedRect(40, 20, 0, 0x80336699u);
    ASSERT_TRUE(translucent);
    EXPECT_EQ(translucent->coreWidth * translucent->coreHeight, 0);
    const auto* ring = cache.Get("target_marker", 80, 80, PictureCache::kWhite);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->coreWidth * ring->coreHeight, 0);
}

TEST_F(RasterShape, TurnedPicturesComeFromRastersTurnedAtSteps) {
    // Steps: nearest to the angle, folded by the picture's symmetry.
    EXPECT_EQ(PictureCache::TurnStep(0, 1), 0);
    EXPECT_EQ(PictureCache::TurnStep(-2.5, 1), 143);
    EXPECT_EQ(PictureCache::TurnStep(361.2, 1), 0);
    EXPECT_EQ(PictureCache::TurnStep(90, 4), 0);
    EXPECT_EQ(PictureCache::TurnStep(46, 4), 18);

    PictureCache cache(renderer, resources);
    EXPECT_EQ(cache.InfoOf("target_marker").symmetry, 4);
    const auto* upright = cache.Turned("target_marker", 100, PictureCache::kWhite, 0, 0);
    const auto* turned = cache.Turned("target_marker", 100, PictureCache::kWhite, 9, 0);
    ASSERT_TRUE(upright && turned);
    EXPECT_EQ(upright->width, 100);
    // Turned, a square around the same centre that holds every visible pixel: the marker
    // reaches its edges only at its ticks, so not much more than its own side.
    EXPECT_EQ(turned->width, turned->height);
    EXPECT_GE(turned->width, 100);
    EXPECT_LE(turned->width, 112);
    const auto made = cache.rasterCount();
    EXPECT_EQ(cache.Turned("target_marker", 100, PictureCache::kWhite, 9, 0), turned);
    EXPECT_EQ(cache.rasterCount(), made);

    // A block right of the centre, turned a quarter clockwise, is below it; mirrored left
    // to right first, it ends up above.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 21, 21, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source);
    SDL_FillRect(source, nullptr, 0);
    for (int y = 9; y <= 11; ++y)
        for (int x = 15; x <= 17; ++x) PixelOf(source, x, y) = 0xFFFF0000u;
    struct Case {
        int flip;
        int dx, dy;  // where the block's middle lands, from the centre
    };
    for (const Case c : {Case{SDL_FLIP_NONE, 0, 6}, Case{SDL_FLIP_HORIZONTAL, 0, -6}}) {
        SDL_Surface* out = TurnedSurface(source, 90, c.flip);
        ASSERT_TRUE(out);
        const int cx = out->w / 2, cy = out->h / 2;  // the pixel right-below the centre
        const std::uint32_t block = PixelOf(out, cx + c.dx, cy + c.dy);
        EXPECT_GE(block >> 24, 200u) << c.flip;
        EXPECT_EQ((block >> 16) & 255, 255u) << c.flip;
        EXPECT_EQ(PixelOf(out, cx + 6, cy) >> 24, 0u) << c.flip;  // where it was
        SDL_FreeSurface(out);
    }
    SDL_FreeSurface(source);
}
