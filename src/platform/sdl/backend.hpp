// The SDL2 backend: a window (or an offscreen surface), drawing of the engine's world and UI,
// pointer and keyboard input, PNG screenshots and the SDL_mixer audio output. Nothing here
// waits for the next frame except WaitForInput; the application's runner owns the pacing:
//
//   while (backend->PumpEvents()) { engine.Frame(dt); backend->Draw(); /* runner paces */ }
//
// Destroy the backend before the engine (it hands the engine's audio back to the silent
// output when it closes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/renderer_choice.hpp"

namespace platform::sdl {

struct WindowOptions {
    int width = 540, height = 960;
    bool fullscreen = false;
    /// SDL's software renderer into a surface of width × height: no display needed (for
    /// --screenshot, headless drawing and tests).
    bool offscreen = false;
    /// The sound output opens with the window; false leaves it to OpenAudio().
    bool audio = true;
    /// Auto: the accelerated renderer on a real GPU, SDL's software renderer when GL would
    /// be a software rasteriser. Gpu and Software force one (Gpu falls back to software
    /// with one log line when no accelerated renderer can be made).
    RendererChoice renderer = RendererChoice::Auto;
};

class Backend {
public:
    /// nullptr and one clear sentence in `error` when there is no display or no font.
    /// Without an audio device it writes one log line and the game runs silent.
    static std::unique_ptr<Backend> Open(const WindowOptions& options, Engine& engine,
                                         std::string& error);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    /// Polls SDL's events and queues them into the engine: pointer (mouse, and touch as SDL
    /// turns it into mouse events) in canvas pixels; keys as KeyPress; Escape and a phone's
    /// back button as Escape; focus lost or going to the background as FocusLost. F11 and
    /// Alt+Enter toggle fullscreen. False once the player closed the window.
    bool PumpEvents();
    /// Draws the engine's current world and UI and presents it, unless the frame would show
    /// exactly what the output shows already; skipped while minimised or zero-sized. True
    /// when it drew a new picture (and presented it, in a window).
    bool Draw();
    /// Draws the current state and saves what the screen shows as a PNG.
    bool SaveScreenshot(const std::string& pngPath, std::string& error);
    /// Wall-clock microseconds the last frame drawn spent drawing (the present's wait excluded).
    double lastDrawMicros() const;
    /// Frames drawn so far (Draw that found a change, Capture, screenshots).
    std::uint64_t framesDrawn() const;
    /// Of those, frames drawn again only where they changed (the software renderer keeps
    /// the pixels of the last frame).
    std::uint64_t framesDrawnInPart() const;
    /// Blocks until an event is queued or `seconds` pass (the event stays queued for the
    /// next PumpEvents). For a native runner's idle wait; returns at once offscreen.
    void WaitForInput(double seconds);
    /// The display's refresh rate in frames per second; 60 when unknown or offscreen.
    double refreshRate() const;
    /// "gpu" (an accelerated renderer) or "software".
    std::string rendererName() const;

    // --- for tests and tools ---------------------------------------------------------
    struct Pixels {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb;  ///< row-major, 0xAARRGGBB
        std::uint32_t at(int x, int y) const { return argb[std::size_t(y) * width + x]; }
    };
    /// Draws the current state and reads back the whole output.
    bool Capture(Pixels& out);
    /// Reads back what the output shows now, drawing nothing.
    bool ReadOutput(Pixels& out) const;
    /// Draws the last frame drawn again, whole and exactly as recorded, and reads it back.
    bool RedrawWhole(Pixels& out);
    /// The renderer's output size in pixels (drawable size on high-DPI screens).
    void OutputSize(int& width, int& height) const;
    /// Where the reference canvas sits in the output now.
    Letterbox letterbox() const;
    /// A canvas point in window coordinates (the space of SDL's mouse events).
    Vec2 CanvasToWindow(Vec2 canvasPoint) const;
    std::uint64_t textRasterCount() const;
    std::uint64_t pictureRasterCount() const;
    /// Elements the drawer began to keep track of so far (SceneDrawer::elementsTracked).
    std::uint64_t drawnElementsTracked() const;
    /// The accelerated renderer was made with vsync (whether the display keeps it is for
    /// the runner to see).
    bool vsync() const;
    /// The window fills the screen (F11 / Alt+Enter toggle it).
    bool fullscreen() const;
    /// The mixer output is installed (an audio device was opened).
    bool audioOpen() const;
    /// Opens the sound output of a backend opened without it (WindowOptions::audio false),
    /// once: without an audio device it writes one log line and the game stays silent.
    void OpenAudio();

private:
    struct Impl;
    explicit Backend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl
