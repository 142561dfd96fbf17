// The picture and text caches keep their rasters within a byte budget: once over it, the
// least recently used go at the frame's end, never those of the frame just drawn, and a
// raster still in use is not made again.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/text_cache.hpp"

using namespace platform;
using namespace platform::sdl;

namespace {

class CacheBudget : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Resources resources{{KEYSTRIKE_BUILD_DIR}};
};

constexpr std::size_t kBudget = 200 * 1024;

}  // namespace

TEST_F(CacheBudget, PicturesBeyondTheBudgetGoOldestFirst) {
    PictureCache cache(renderer, resources, kBudget);
    ASSERT_FALSE(cache.InfoOf("enemy_ship").missing);
    // One frame that draws far more than the budget: all of it stays for that frame.
    for (int side = 100; side < 200; side += 10)
        ASSERT_TRUE(cache.Get("enemy_ship", side, side, PictureCache::kWhite));
    const std::size_t drawnInOneFrame = cache.bytes();
    EXPECT_GT(drawnInOneFrame, kBudget);
    cache.EndFrame();
    EXPECT_EQ(cache.bytes(), drawnInOneFrame);
    // The next frames draw only the latest one: the others go, it stays.
    const auto* kept = cache.Get("enemy_ship", 190, 190, PictureCache::kWhite);
    const auto made = cache.rasterCount();
    cache.EndFrame();
    EXPECT_LE(cache.bytes(), kBudget);
    EXPECT_EQ(cache.Get("enemy_ship", 190, 190, PictureCache::kWhite), kept);
    EXPECT_EQ(cache.rasterCount(), made);
    // Rasters made under the budget stay as long as they are used.
    for (int frame = 0; frame < 5; ++frame) {
        cache.Get("enemy_ship", 190, 190, PictureCache::kWhite);
        cache.RoundedRect(40, 20, 6, 0xFF336699u);
        cache.EndFrame();
    }
    EXPECT_LE(cache.bytes(), kBudget);
    EXPECT_EQ(cache.rasterCount(), made + 1);
}

TEST_F(CacheBudget, TextsBeyondTheBudgetGoOldestFirst) {
    const FontFiles fonts = FindFonts(resources);
    ASSERT_FALSE(fonts.regular.empty());
    TextCache cache(renderer, fonts.regular, fonts.bold, kBudget);
    TextCache::Request req;
    req.pixelSize = 64;
    const std::string words[] = {"keyboard", "корабль", "frigate",   "скорость",
                                 "asteroid", "оборона", "satellite", "планета"};
    for (const std::string& w : words) {
        req.text = w;
        ASSERT_TRUE(cache.Get(req));
    }
    EXPECT_GT(cache.bytes(), kBudget);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 8u);  // all drawn in the last frame
    req.text = words[7];
    const auto* kept = cache.Get(req);
    const auto made = cache.rasterCount();
    cache.EndFrame();
    EXPECT_LE(cache.bytes(), kBudget);
    EXPECT_EQ(cache.Get(req), kept);
    EXPECT_EQ(cache.rasterCount(), made);
}
