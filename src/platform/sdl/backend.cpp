#include "platform/sdl/backend.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/output_file.hpp"
#include "platform/screen_shape.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/key_translator.hpp"
#include "platform/sdl/late_libraries.hpp"
#include "platform/sdl/master_limiter.hpp"
#include "platform/sdl/memory_sink.hpp"
#include "platform/sdl/mixer_output.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/scene_drawer.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/texture_atlas.hpp"

namespace platform::sdl {

struct Backend::Impl {
    Impl(Engine& e, const WindowOptions& o) : engine(e), options(o) {}

    /// The player looked away: the letters typed before reach the game first, then game
    /// time stops until the focus comes back.
    void FocusLost() {
        keys.Flush();
        for (KeyPress& k : keys.Take()) engine.QueueKey(std::move(k));
        engine.SetFocused(false);
    }
    ~Impl();

    bool OpenWindow(std::string& error);
    bool OpenOffscreen(std::string& error);
    void OpenAudio();
    /// Records the frame and draws it, unless `onlyIfChanged` and it equals what the
    /// output shows already. True when it drew.
    bool DrawScene(int width, int height, bool onlyIfChanged);
    Vec2 WindowToCanvas(int x, int y) const;
    void ToggleFullscreen();
    /// Lays the screen canvas out for the output's shape (resize, rotation, fullscreen).
    void AdoptOutputShape();

    Engine& engine;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Uint32 subsystems = 0;
    bool ttf = false;
    bool mixer = false;
    // OpenAudio ran, whether or not a device opened.
    bool audioTried = false;
    std::unique_ptr<MasterLimiter> limiter;  // the mix's last stage, on the mixer's thread
    int audioChannels = 2;
    bool vsync = false;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<PictureCache> pictures;
    std::unique_ptr<SceneDrawer> drawer;
    KeyTranslator keys;
    bool mouseHeld = false;
    double lastDrawMicros = 0;
    // What the output shows now, to tell whether a frame changes anything.
    DrawList shown;
    int shownWidth = 0, shownHeight = 0;
    std::uint64_t shownTextRasters = 0, shownPictureRasters = 0;
    bool shownStale = true;  // the window lost its pixels (exposed, resized) or nothing shown yet
    // The output keeps its pixels between presents (the software renderer): a changed frame
    // is drawn again only where it differs.
    bool keepsPixels = false;
    DrawList::Damage damage;
    std::vector<SDL_Texture*> fresh;  // scratch of DrawScene: textures made for the frame
    // A GPU renderer copies rasters from one texture, fewer draws a frame (none with the
    // software renderer, which copies each texture as fast).
    std::unique_ptr<TextureAtlas> atlas;
    std::uint64_t framesDrawn = 0, framesDrawnInPart = 0;
};

Backend::Impl::~Impl() {
    engine.screenShape().Reset();  // the shape belonged to this window
    if (mixer) {
        // The engine's players keep voice ids; they now refer to the silent output.
        engine.audio().SetOutput(nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
    }
    drawer.reset();
    texts.reset();
    pictures.reset();
    atlas.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (subsystems) SDL_QuitSubSystem(subsystems);
}

bool Backend::Impl::OpenWindow(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error =
            std::string("Cannot open a window: no display is available (") + SDL_GetError() + ").";
        return false;
    }
    subsystems |= SDL_INIT_VIDEO;
    // With no display SDL may settle for a driver that shows nothing; a window nobody can
    // see is no use, unless that driver was asked for on purpose (tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        error = "Cannot open a window: no display is available (is DISPLAY or WAYLAND_DISPLAY "
                "set?); use --headless to run without one.";
        return false;
    }
    bool gpu = options.renderer == RendererChoice::Gpu ||
               (options.renderer == RendererChoice::Auto && !SoftwareGlExpected(driver));
    // Software drawing into the window's own surface, never through a hidden GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window made for GL from the start: SDL would otherwise make it again for the
    // accelerated renderer.
    if (gpu) flags |= SDL_WINDOW_OPENGL;
    window = SDL_CreateWindow("Keystrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window && gpu) {
        gpu = false;
        window = SDL_CreateWindow("Keystrike", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags & ~SDL_WINDOW_OPENGL);
    }
    if (!window) {
        error = std::string("Cannot open a window (") + SDL_GetError() + ").";
        return false;
    }
    SDL_SetWindowMinimumSize(window, 160, 160);
    if (gpu) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            Log::Write(std::string("No accelerated renderer (") + SDL_GetError() +
                       "); drawing in software.");
        } else if (options.renderer == RendererChoice::Auto && IsSoftwareGl(CurrentGlRenderer())) {
            // GL that rasterises on the CPU: SDL's software renderer does the same work
            // with far less memory and fewer threads.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        // A driver with no framebuffer of its own needs SDL's texture framebuffer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("Cannot draw into the window (") + SDL_GetError() + ").";
        return false;
    }
    // The software renderer reports vsync too, but its present never waits for the display.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    return true;
}

bool Backend::Impl::OpenOffscreen(std::string& error) {
    // Events only, so that tests and tools can feed input; no display is needed.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) subsystems |= SDL_INIT_EVENTS;
    surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, options.width), std::max(1, options.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("Cannot create the offscreen renderer (") + SDL_GetError() + ").";
        return false;
    }
    return true;
}

void Backend::Impl::OpenAudio() {
    audioTried = true;
    // On its own: a missing audio device must not stop the video from starting.
    if (std::string why; !LoadLateLibrary(LateLibrary::Mixer, why)) {
        Log::Write("No sound: SDL_mixer cannot be loaded (" + why + "); the game runs silent.");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("No audio device (") + SDL_GetError() + "); the game runs silent.");
        return;
    }
    subsystems |= SDL_INIT_AUDIO;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Write(std::string("No audio device (") + Mix_GetError() + "); the game runs silent.");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    mixer = true;
    // The master limiter runs on 16-bit output (what is asked for, and what SDL converts
    // to when the device wants another format); without it the voices mix at full level.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS) {
        limiter = std::make_unique<MasterLimiter>(rate);
        audioChannels = std::max(1, channels);
        Mix_SetPostMix(
            [](void* self, Uint8* stream, int len) {
                auto* impl = static_cast<Impl*>(self);
                if (!impl->limiter || len <= 0) return;
                const auto frames = static_cast<std::size_t>(len) / sizeof(std::int16_t) /
                                    static_cast<std::size_t>(impl->audioChannels);
                impl->limiter->Process(reinterpret_cast<std::int16_t*>(stream), frames,
                                       impl->audioChannels);
            },
            this);
        engine.audio().SetOutput(std::make_unique<MixerOutput>(MasterLimiter::kMixHeadroom));
        return;
    }
    engine.audio().SetOutput(std::make_unique<MixerOutput>());
}

std::unique_ptr<Backend> Backend::Open(const WindowOptions& options, Engine& engine,
                                       std::string& error) {
    auto impl = std::make_unique<Impl>(engine, options);
    if (!(options.offscreen ? impl->OpenOffscreen(error) : impl->OpenWindow(error))) return nullptr;
    // Loaded once the window shows (late_libraries.hpp); without pictures there is no game.
    if (std::string why; !LoadLateLibrary(LateLibrary::Image, why)) {
        error =
            "SDL_image cannot be loaded (" + why + "); install the libsdl2-image-2.0-0 package.";
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("Cannot start the text renderer (") + TTF_GetError() + ").";
        return nullptr;
    }
    impl->ttf = true;
    const FontFiles fonts = FindFonts(engine.resources());
    if (fonts.regular.empty()) {
        error = "The DejaVu Sans font was not found; install the fonts-dejavu-core package.";
        return nullptr;
    }
    if (TTF_Font* probe = TTF_OpenFont(fonts.regular.c_str(), 16)) {
        TTF_CloseFont(probe);
    } else {
        error = "The font " + fonts.regular + " cannot be read (" + TTF_GetError() + ").";
        return nullptr;
    }
    // Known to keep their pixels between presents: an offscreen surface, and an X11 window's
    // framebuffer under the software renderer (other drivers may swap buffers).
    SDL_RendererInfo info{};
    const char* driver = SDL_GetCurrentVideoDriver();
    impl->keepsPixels = SDL_GetRendererInfo(impl->renderer, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                        (options.offscreen || (driver && std::string(driver) == "x11"));
    impl->texts = std::make_unique<TextCache>(impl->renderer, fonts.regular, fonts.bold);
    impl->pictures = std::make_unique<PictureCache>(impl->renderer, engine.resources());
    impl->drawer = std::make_unique<SceneDrawer>(impl->renderer, *impl->texts, *impl->pictures);
    impl->fresh.reserve(128);
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        impl->atlas = std::make_unique<TextureAtlas>(impl->renderer);
        if (!impl->atlas->usable()) impl->atlas.reset();
    }
    if (options.audio) impl->OpenAudio();
    impl->AdoptOutputShape();
    return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

Backend::Backend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Backend::~Backend() = default;

void Backend::OutputSize(int& width, int& height) const {
    width = height = 0;
    if (SDL_GetRendererOutputSize(impl_->renderer, &width, &height) != 0) width = height = 0;
}

Letterbox Backend::letterbox() const {
    int w = 0, h = 0;
    OutputSize(w, h);
    return Letterbox::Fit(w, h, impl_->engine.screenShape().canvasSize());
}

Vec2 Backend::Impl::WindowToCanvas(int x, int y) const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    float sx = 1, sy = 1;  // output pixels per window unit (above 1 on high-DPI screens)
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(ow) / ww;
            sy = static_cast<float>(oh) / wh;
        }
    }
    return Letterbox::Fit(ow, oh, engine.screenShape().canvasSize())
        .ToCanvas({(x + 0.5f) * sx, (y + 0.5f) * sy});
}

Vec2 Backend::CanvasToWindow(Vec2 p) const {
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    Vec2 out = Letterbox::Fit(ow, oh, impl_->engine.screenShape().canvasSize()).ToOutput(p);
    if (impl_->window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(impl_->window, &ww, &wh);
        if (ow > 0 && oh > 0) out = {out.x * ww / ow, out.y * wh / oh};
    }
    return out;
}

void Backend::Impl::AdoptOutputShape() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (engine.screenShape().Set(static_cast<float>(w), static_cast<float>(h))) shownStale = true;
}

void Backend::Impl::ToggleFullscreen() {
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Backend::PumpEvents() {
    Impl& m = *impl_;
    bool running = true;
    m.AdoptOutputShape();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                // The letters typed before go first; then game time stops until the
                // player is back. A browser's page going hidden or shown again arrives as
                // the window being hidden or shown.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    m.FocusLost();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN)
                    m.engine.SetFocused(true);
                // The window's pixels may be gone: the next frame is drawn even if unchanged.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    m.shownStale = true;
                // Pointers after a resize in this batch map through the new layout.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.AdoptOutputShape();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                m.shownStale = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                m.FocusLost();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                m.engine.SetFocused(true);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& k = e.key.keysym;
                const bool alt = (k.mod & KMOD_ALT) != 0;
                if (k.scancode == SDL_SCANCODE_F11 ||
                    (alt &&
                     (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER))) {
                    if (!e.key.repeat) m.ToggleFullscreen();
                    break;
                }
                if (k.scancode == SDL_SCANCODE_ESCAPE || k.scancode == SDL_SCANCODE_AC_BACK ||
                    k.sym == SDLK_AC_BACK) {
                    if (!e.key.repeat) m.keys.Special({KeyPress::Kind::Escape, "", ""});
                    break;
                }
                if (k.scancode == SDL_SCANCODE_BACKSPACE) {
                    if (!e.key.repeat) m.keys.Special({KeyPress::Kind::Backspace, "", ""});
                    break;
                }
                // Right Alt is AltGr on many layouts: it types letters.
                const bool shortcut = (k.mod & (KMOD_CTRL | KMOD_LALT | KMOD_GUI)) != 0;
                m.keys.KeyDown(k.scancode, shortcut, e.key.repeat != 0);
                break;
            }
            case SDL_TEXTINPUT:
                m.keys.Text(e.text.text);
                break;
            case SDL_DROPFILE:
                if (e.drop.file) {
                    const std::string path = e.drop.file;
                    SDL_free(e.drop.file);
                    if (m.engine.onFileDropped) m.engine.onFileDropped(path);
                }
                break;
            // Touches arrive as finger events, one pointer per finger; the mouse events
            // SDL makes from them are dropped so that a tap does not count twice.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w = 0, h = 0;
                if (m.window) SDL_GetWindowSize(m.window, &w, &h);
                const Vec2 at = m.WindowToCanvas(static_cast<int>(e.tfinger.x * static_cast<float>(w)),
                                                 static_cast<int>(e.tfinger.y * static_cast<float>(h)));
                const int pointer = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
                const auto phase = e.type == SDL_FINGERDOWN   ? Engine::PointerPhase::Down
                                   : e.type == SDL_FINGERUP ? Engine::PointerPhase::Up
                                                            : Engine::PointerPhase::Move;
                m.engine.QueuePointer(phase, at, pointer);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    m.mouseHeld = true;
                    m.engine.QueuePointer(Engine::PointerPhase::Down,
                                          m.WindowToCanvas(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (m.mouseHeld)
                    m.engine.QueuePointer(Engine::PointerPhase::Move,
                                          m.WindowToCanvas(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT && m.mouseHeld) {
                    m.mouseHeld = false;
                    m.engine.QueuePointer(Engine::PointerPhase::Up,
                                          m.WindowToCanvas(e.button.x, e.button.y));
                }
                break;
            default:
                break;
        }
    }
    m.keys.Flush();
    for (KeyPress& k : m.keys.Take()) m.engine.QueueKey(std::move(k));
    return running;
}

bool Backend::Impl::DrawScene(int width, int height, bool onlyIfChanged) {
    const Uint64 start = SDL_GetPerformanceCounter();
    drawer->Record(engine, width, height);
    const DrawList& list = drawer->list();
    // New rasters count as a change: one may sit at the address of a texture freed earlier.
    const bool same = !shownStale && width == shownWidth && height == shownHeight &&
                      texts->rasterCount() == shownTextRasters &&
                      pictures->rasterCount() == shownPictureRasters && list == shown;
    const bool draw = !(onlyIfChanged && same);
    if (atlas) {
        atlas->Forget(texts->made());
        atlas->Forget(pictures->made());
    }
    if (draw) {
        // A new raster may sit at the address of one freed earlier, so an equal-looking
        // copy of it is not proof of equal pixels: copies of the textures made for this
        // frame are damage.
        const bool inPart = onlyIfChanged && keepsPixels && !shownStale && width == shownWidth &&
                            height == shownHeight;
        if (inPart) {
            fresh.assign(texts->made().begin(), texts->made().end());
            fresh.insert(fresh.end(), pictures->made().begin(), pictures->made().end());
            damage.Compute(shown, list, width, height, fresh);
        }
        if (inPart && !damage.everything()) {
            list.ExecuteInside(renderer, damage.rects());
            ++framesDrawnInPart;
        } else if (atlas) {
            list.Execute(renderer, *atlas);
        } else {
            list.Execute(renderer);
        }
        SDL_RenderFlush(renderer);
        shown = list;
        shownWidth = width;
        shownHeight = height;
        shownTextRasters = texts->rasterCount();
        shownPictureRasters = pictures->rasterCount();
        shownStale = false;
        ++framesDrawn;
        lastDrawMicros = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1e6 /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    }
    texts->EndFrame();
    pictures->EndFrame();
    return draw;
}

bool Backend::Draw() {
    Impl& m = *impl_;
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    if (m.window && (SDL_GetWindowFlags(m.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
        return false;
    if (!m.DrawScene(w, h, true)) return false;
    if (m.window) SDL_RenderPresent(m.renderer);
    return true;
}

bool Backend::Capture(Pixels& out) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    m.DrawScene(w, h, false);
    const bool ok = ReadOutput(out);
    if (m.window) SDL_RenderPresent(m.renderer);
    return ok;
}

bool Backend::SaveScreenshot(const std::string& pngPath, std::string& error) {
    Pixels px;
    if (!Capture(px)) {
        error = std::string("Cannot read the screen (") + SDL_GetError() + ").";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.argb.data(), px.width, px.height, 32,
                                                        px.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("Cannot make the screenshot (") + SDL_GetError() + ").";
        return false;
    }
    // Encoded in memory first: the PNG writer does not notice a failing write (a full disk),
    // the file writer below does.
    std::string png;
    SDL_RWops* sink = OpenGrowingSink(png);
    const bool encoded = sink != nullptr && IMG_SavePNG_RW(s, sink, 1) == 0;
    SDL_FreeSurface(s);
    if (!encoded) {
        error = "Cannot make the screenshot (" + std::string(IMG_GetError()) + ").";
        return false;
    }
    std::string problem;
    if (!WriteOutputFile(pngPath, png, problem)) {
        error = "Cannot write " + pngPath + " (" + problem + ").";
        return false;
    }
    return true;
}

double Backend::lastDrawMicros() const { return impl_->lastDrawMicros; }
std::uint64_t Backend::framesDrawn() const { return impl_->framesDrawn; }
std::uint64_t Backend::framesDrawnInPart() const { return impl_->framesDrawnInPart; }

bool Backend::RedrawWhole(Pixels& out) {
    impl_->drawer->list().Execute(impl_->renderer);
    SDL_RenderFlush(impl_->renderer);
    return ReadOutput(out);
}

bool Backend::ReadOutput(Pixels& out) const {
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.argb.assign(std::size_t(w) * h, 0);
    return SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                out.argb.data(), w * 4) == 0;
}

void Backend::WaitForInput(double seconds) {
    if (!impl_->window || seconds <= 0) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(seconds, 10.0) * 1000));
}

double Backend::refreshRate() const {
    SDL_DisplayMode mode{};
    if (!impl_->window) return 60;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return 60;
    return mode.refresh_rate;
}

std::string Backend::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) == 0 &&
        (info.flags & SDL_RENDERER_ACCELERATED) != 0)
        return "gpu";
    return "software";
}

std::uint64_t Backend::textRasterCount() const { return impl_->texts->rasterCount(); }
std::uint64_t Backend::pictureRasterCount() const { return impl_->pictures->rasterCount(); }
std::uint64_t Backend::drawnElementsTracked() const { return impl_->drawer->elementsTracked(); }
bool Backend::vsync() const { return impl_->vsync; }
bool Backend::fullscreen() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}
bool Backend::audioOpen() const { return impl_->mixer; }

void Backend::OpenAudio() {
    if (impl_->audioTried) return;
    impl_->OpenAudio();
}

}  // namespace platform::sdl
