// A frame drawn from the texture atlas (a GPU renderer's way) has exactly the pixels of the
// same frame drawn from each raster's own texture: fills, fades, scaled copies and clips;
// after a raster's texture was replaced at the same address; and when the atlas is full.
// Drawn with SDL's GL renderer on the offscreen video driver (skipped where it has none).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/budgeted_textures.hpp"
#include "platform/sdl/draw_list.hpp"
#include "platform/sdl/texture_atlas.hpp"
#include "sdl/sdl_fixture.hpp"

#if defined(KEYSTRIKE_SANITIZED_BUILD)
#include <sanitizer/lsan_interface.h>
#endif

using platform::sdl::BlendedTexture;
using platform::sdl::DrawList;
using platform::sdl::TextureAtlas;

namespace {

constexpr int kWidth = 96, kHeight = 64;

// Mesa's GL driver keeps some of what it allocates when a context is made until the process
// ends, after it was unloaded: not the game's leaks. The leak checker looks away while the
// driver comes and goes, and watches everything drawn in between.
class DriverAllocations {
public:
    DriverAllocations() {
#if defined(KEYSTRIKE_SANITIZED_BUILD)
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(KEYSTRIKE_SANITIZED_BUILD)
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

class Atlas : public ::testing::Test {
protected:
    void SetUp() override {
        const DriverAllocations driver;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ =
            SDL_CreateWindow("atlas", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << "no GL window: " << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) GTEST_SKIP() << "no GL renderer: " << SDL_GetError();
        atlas_ = std::make_unique<TextureAtlas>(renderer_);
        if (!atlas_->usable()) GTEST_SKIP() << "the renderer cannot draw into textures";
    }
    void TearDown() override {
        atlas_.reset();
        for (SDL_Texture* t : made_) SDL_DestroyTexture(t);
        const DriverAllocations driver;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A raster whose colour and alpha change across it, as glyphs' and pictures' edges do.
    SDL_Texture* Raster(int width, int height, std::uint32_t seed) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        Fill(s, seed);
        SDL_Texture* t = BlendedTexture(renderer_, s, made_);
        SDL_FreeSurface(s);
        return t;
    }
    static void Fill(SDL_Surface* s, std::uint32_t seed) {
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const std::uint32_t v = (x * 37 + y * 91 + seed * 53) & 255;
                px[y * (s->pitch / 4) + x] = (((x * 255 / s->w) ^ v) << 24) |
                                             ((seed * 71) & 255) << 16 | v << 8 |
                                             ((y * 255 / s->h + seed) & 255);
            }
    }
    std::vector<std::uint32_t> Drawn(const DrawList& list, bool fromAtlas) {
        if (fromAtlas)
            list.Execute(renderer_, *atlas_);
        else
            list.Execute(renderer_);
        std::vector<std::uint32_t> pixels(kWidth * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kWidth * 4),
                  0);
        SDL_RenderPresent(renderer_);
        return pixels;
    }
    void ExpectSamePixels(const DrawList& list) {
        const std::vector<std::uint32_t> own = Drawn(list, false);
        const std::vector<std::uint32_t> atlas = Drawn(list, true);
        int differ = 0;
        for (std::size_t i = 0; i < own.size(); ++i) differ += own[i] != atlas[i];
        EXPECT_EQ(differ, 0) << "pixels differ between the atlas and the rasters' own textures";
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureAtlas> atlas_;
    std::vector<SDL_Texture*> made_;
    sdltest::EnvVar driver_{"SDL_VIDEODRIVER", "offscreen"};
};

}  // namespace

TEST_F(Atlas, FrameDrawsTheSamePixelsAsFromOwnTextures) {
    SDL_Texture* a = Raster(20, 14, 1);
    SDL_Texture* b = Raster(33, 9, 2);
    SDL_Texture* big = Raster(TextureAtlas::kLargest + 8, 6, 3);  // too large: its own
    DrawList list;
    list.Clear({10, 12, 30, 255});
    list.Fill({2, 3, 40, 20}, {200, 40, 90, 255});
    list.Fill({10.5f, 8.25f, 30, 17.5f}, {30, 220, 140, 120});
    list.Copy(a, 20, 14, {5, 6, 20, 14}, 255);
    list.Copy(b, 33, 9, {30, 30, 33, 9}, 140);   // fading
    list.Copy(a, 20, 14, {50, 2, 31, 22}, 255);  // scaled: from its own texture
    list.Copy(big, TextureAtlas::kLargest + 8, 6, {-300, 50, TextureAtlas::kLargest + 8, 6}, 255);
    list.Clip({8, 8, 50, 30});
    list.Copy(b, 33, 9, {40, 20, 33, 9}, 255);
    list.Fill({0, 0, 96, 64}, {250, 250, 0, 60});
    list.NoClip();
    list.Copy(a, 20, 14, {70, 44, 20, 14}, 200);
    ExpectSamePixels(list);
    // Drawn again, from what the atlas holds already.
    ExpectSamePixels(list);
}

TEST_F(Atlas, RasterReplacedAtItsAddressIsPlacedAgain) {
    SDL_Texture* a = Raster(24, 16, 4);
    DrawList list;
    list.Clear({0, 0, 0, 255});
    list.Copy(a, 24, 16, {10, 10, 24, 16}, 255);
    ExpectSamePixels(list);
    // New pixels in the same texture stand for a new raster made where a freed one was.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    Fill(s, 9);
    SDL_UpdateTexture(a, nullptr, s->pixels, s->pitch);
    SDL_FreeSurface(s);
    atlas_->Forget({a});
    ExpectSamePixels(list);
}

TEST_F(Atlas, FullAtlasIsEmptiedAndTheFrameStillDrawsWhole) {
    // More of the largest rasters than the atlas holds at once, all seen in the window.
    const int side = TextureAtlas::kLargest;
    DrawList list;
    list.Clear({0, 0, 0, 255});
    for (int i = 0; i < 14; ++i) {
        SDL_Texture* t = Raster(side, side, 10 + i);
        list.Copy(t, side, side,
                  {float(-side + 20 + 5 * i), float(-side + 20 + 3 * i), float(side), float(side)},
                  180);
    }
    ExpectSamePixels(list);
    EXPECT_GE(atlas_->emptied(), 1u);
}
