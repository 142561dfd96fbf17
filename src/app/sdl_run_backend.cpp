// MakeRunBackend of a build with SDL: a window, an offscreen surface for headless
// screenshots, or nothing for other headless runs.
#include <chrono>

#include "app/headless_backend.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/message_box.hpp"

namespace {

// Drives the engine in one of two ways. With a window, a step reads events, advances the game by
// the time the steady clock measured and draws. Without one, a step advances the game by a fixed
// 1/fps seconds, so 50 frames a second gives 0.02 however fast the steps run; fps must not be
// zero.
class SdlRunBackend : public RunBackend {
public:
    SdlRunBackend(std::unique_ptr<platform::sdl::Backend> backend, platform::Engine& engine,
                  bool window, int fps)
        : backend_(std::move(backend)), engine_(engine), window_(window), step_(1.0 / fps) {}

    StepResult Step() override {
        StepResult result;
        if (!window_) {
            // Headless with a screenshot: drawn only when the screenshot is taken.
            engine_.Frame(step_);
            return result;
        }
        result.open = backend_->PumpEvents();
        const auto now = std::chrono::steady_clock::now();
        // The first step passes 0, because last_ holds no earlier reading to measure from.
        const double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 0;
        started_ = true;
        last_ = now;
        engine_.Frame(dt);
        result.presented = backend_->Draw();
        // Copied only for a picture that was presented; otherwise drawMicros keeps its default.
        if (result.presented) result.drawMicros = backend_->lastDrawMicros();
        return result;
    }
    bool SaveScreenshot(const std::string& pngPath, std::string& error) override {
        return backend_->SaveScreenshot(pngPath, error);
    }
    bool realTime() const override { return window_; }
    // Without a window nothing is presented step by step, so the backend's own setting is not
    // passed on.
    bool vsync() const override { return window_ && backend_->vsync(); }
    double refreshRate() const override { return backend_->refreshRate(); }
    void WaitForInput(double seconds) override { backend_->WaitForInput(seconds); }
    std::string rendererName() const override { return backend_->rendererName(); }
    void OpenLateSound() override {
        // A headless screenshot run stays silent even when this is called.
        if (window_) backend_->OpenAudio();
    }
    platform::Vec2 CanvasToWindow(platform::Vec2 p) const override {
        return backend_->CanvasToWindow(p);
    }

private:
    std::unique_ptr<platform::sdl::Backend> backend_;
    // Borrowed, unlike the backend: the engine must outlive this object.
    platform::Engine& engine_;
    bool window_;
    double step_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

std::unique_ptr<RunBackend> MakeRunBackend(const AppOptions& o, platform::Engine& engine,
                                           std::string& error) {
    // A headless run that takes no screenshot needs no surface, so it leaves before any SDL
    // backend is opened.
    if (o.headless && o.screenshotPath.empty())
        return std::make_unique<HeadlessBackend>(engine, o.fps);
    platform::sdl::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    // Headless gets this far only with a screenshot to take, which needs a surface to draw on.
    w.offscreen = o.headless;
#ifdef __EMSCRIPTEN__
    // The page's audio context costs the start a moment and there is no sound to play
    // before the first picture: the browser's runner opens it then (OpenLateSound).
    w.audio = false;
#else
    w.audio = !o.headless;
#endif
    switch (o.renderer) {
        case RendererOption::Auto:
            w.renderer = platform::sdl::RendererChoice::Auto;
            break;
        case RendererOption::Gpu:
            w.renderer = platform::sdl::RendererChoice::Gpu;
            break;
        case RendererOption::Software:
            w.renderer = platform::sdl::RendererChoice::Software;
            break;
    }
    auto backend = platform::sdl::Backend::Open(w, engine, error);
    if (!backend) return nullptr;
    return std::make_unique<SdlRunBackend>(std::move(backend), engine, !o.headless, o.fps);
}

// Headless runs and word imports get no box, nor does an empty sentence. The rest splits the
// sentence at spaces and fills each line with as many words as fit.
void ShowStartupRefusal(const AppOptions& o, const std::string& sentence) {
    if (o.headless || !o.importWords.empty() || sentence.empty()) return;
    // A box of the desktop breaks no line of its own: lines of a readable width, at spaces.
    constexpr std::size_t kLineBytes = 60;
    std::string text;
    std::size_t lineStart = 0;
    for (std::size_t start = 0; start < sentence.size();) {
        std::size_t end = sentence.find(' ', start);
        if (end == std::string::npos) end = sentence.size();
        // The sum leaves out the joining space, hence >= and not >. With 50 bytes on the line, a
        // 9-byte word gives 59 and joins, making exactly 60 with its space; a 10-byte word gives
        // 60 and starts a new line. A word longer than the limit stays whole on a line of its own,
        // since an empty line is never broken.
        if (text.size() > lineStart && text.size() - lineStart + end - start >= kLineBytes) {
            text += '\n';
            lineStart = text.size();
        } else if (text.size() > lineStart) {
            text += ' ';
        }
        text.append(sentence, start, end - start);
        start = end + 1;
    }
    // The sentence is worded to follow a prefix on stderr, but in the box it stands alone. Only
    // ASCII letters are raised; a first byte of other text is left as it is.
    if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    platform::sdl::ShowErrorBox("Keystrike", text);
}
