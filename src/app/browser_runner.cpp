// The runner of the browser build: the page's animation frames step the run (the browser
// paces them to the display and stops them while the page is hidden). The page learns of
// the first picture and of the end of the run through two optional functions of its
// Module object: onFirstFrame() and onRunFinished(exitCode). For tools that drive the
// page: keystrike_describe_screen() tells where the buttons are (see screen_probe.hpp),
// keystrike_stop() ends the run.
#include <emscripten.h>

#include <string>

#include "app/runner.hpp"
#include "app/screen_probe.hpp"

namespace {

GameRun* g_run = nullptr;
bool g_shown = false;
bool g_stopAsked = false;

void StepFromAnimationFrame() {
    const bool more = !g_stopAsked && g_run->Step();
    if (!g_shown && g_run->presented()) {
        g_shown = true;
        emscripten_run_script("Module.onFirstFrame && Module.onFirstFrame()");
    }
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = g_run->Finish();
    const std::string call =
        "Module.onRunFinished && Module.onRunFinished(" + std::to_string(code) + ")";
    emscripten_run_script(call.c_str());
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* keystrike_describe_screen() {
    static std::string text;
    if (!g_run) return "{}";
    text = DescribeScreen(g_run->engine(),
                          [](platform::Vec2 p) { return g_run->backend().CanvasToWindow(p); });
    return text.c_str();
}

// Ends the run at the next animation frame, as SIGTERM does on the desktop: the report is
// still written.
extern "C" EMSCRIPTEN_KEEPALIVE void keystrike_stop() { g_stopAsked = true; }

int RunGame(GameRun& run) {
    g_run = &run;
    // Frame rate 0: the browser's animation frames. Simulating an endless loop keeps main
    // from returning, so the run it owns stays alive.
    emscripten_set_main_loop(StepFromAnimationFrame, 0, 1);
    return 0;
}
