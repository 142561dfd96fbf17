// A fixture for tests of the SDL backend: an engine whose resources are the game's assets
// plus a scratch folder, an offscreen backend, and helpers to build small scenes and read
// pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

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
