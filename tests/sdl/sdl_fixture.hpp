// A fixture for tests of the SDL backend: an engine whose resources are the game's assets
// plus a scratch folder, an offscreen backend, and helpers to build small scenes and read
// pixels back.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/ui.hpp"

namespace sdltest {

using namespace platform;

struct Rgb {
    int r, g, b;
};
inline Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
            static_cast<int>(argb & 255)};
}
inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A surface with SDL's software renderer on it, and textures made on that renderer, all
// freed with it: for tests of the drawing parts on their own.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {}
    ~SoftwareTarget() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    SDL_Renderer* renderer() const { return renderer_; }
    /// A texture of width × height pixels (its content left as it is); nullptr on failure.
    SDL_Texture* Texture(int width, int height) {
        SDL_Texture* t = renderer_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_STATIC, width, height)
                                   : nullptr;
        if (t) textures_.push_back(t);
        return t;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> textures_;
};

// Sets an environment variable for the scope of a test.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class SdlFixture : public ::testing::Test {
protected:
    SdlFixture() {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { backend.reset(); }

    void Open(int width, int height, bool audio = false) {
        std::string error;
        sdl::WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.audio = audio;
        backend = sdl::Backend::Open(options, engine, error);
        ASSERT_TRUE(backend) << error;
        // SDL's event queue outlives a backend when a subsystem stays up in the process: a
        // test starts from an empty queue, whatever ran before it.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    Camera& MakeCamera(Color background = {0, 0, 0, 1}) {
        auto& camera = engine.CreateObject("Camera").AddComponent<Camera>();
        camera.background = background;
        return camera;
    }
    GameObject& MakeCanvas(int order = 0) {
        GameObject& obj = engine.CreateObject("Canvas");
        obj.AddComponent<Canvas>().sortingOrder = order;
        return obj;
    }
    GameObject& Element(GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = {}) {
        GameObject& obj = engine.CreateObject("Element", &parent);
        obj.AddComponent<RectTransform>().Place(anchor, size, offset);
        return obj;
    }
    Image& AddImage(GameObject& obj, Color color, std::string picture = "") {
        auto& img = obj.AddComponent<Image>();
        img.color = color;
        img.picture = std::move(picture);
        return img;
    }
    sdl::Backend::Pixels Capture() {
        sdl::Backend::Pixels px;
        EXPECT_TRUE(backend->Capture(px));
        return px;
    }
    // A canvas point in output pixels.
    Rgb At(const sdl::Backend::Pixels& px, Vec2 canvasPoint) {
        const Vec2 o = backend->letterbox().ToOutput(canvasPoint);
        return RgbOf(px.at(static_cast<int>(o.x), static_cast<int>(o.y)));
    }

    ScratchDir scratch;
    Engine engine{
        Engine::Options{"", 1, {std::string(KEYSTRIKE_SOURCE_DIR) + "/assets", scratch.str()}}};
    std::unique_ptr<sdl::Backend> backend;
};

}  // namespace sdltest
