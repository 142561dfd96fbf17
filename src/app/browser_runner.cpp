// The runner of the browser build: the page's animation frames step the run (the browser
// paces them to the display and stops them while the page is hidden). The page learns of
// the first picture and of the end of the run through two optional functions of its
// Module object: onFirstFrame() and onRunFinished(exitCode). For tools that drive the
// page: keystrike_describe_screen() tells where the buttons are (see screen_probe.hpp),
// keystrike_stop() ends the run.
// A still screen sleeps as on the desktop (idle_wait.hpp): the animation frames stop until
// the next routine is due; the page wakes the game at once on input, a resize or a change
// of visibility through keystrike_wake(), and a sound pack that arrives wakes it too.
// The code past the first picture comes later: the page fetches it once that picture shows
// (keystrike-page.js) and the game takes no further step until it is there.
// The sounds are not in the data the page loads before the game starts: the first picture
// would wait for them. The sound output opens once the rest of the code is there, in a
// task of its own, and then the sounds come as packs (sound_pack.hpp) fetched one after another;
// music asked for meanwhile starts when its pack has come (late_sounds.hpp). The service worker
// keeps the packs with the rest for offline play.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "app/idle_wait.hpp"
#include "app/runner.hpp"
#include "app/screen_probe.hpp"
#include "audio/late_sounds.hpp"
#include "audio/sound_pack.hpp"

namespace {

// The packs dist/ holds (tools/web/make_dist.py makes them), the effects first: they are
// smaller. Each unpacks under the root the rest of the data is preloaded to
// (cmake/web.cmake), where the resources find it.
struct LatePack {
    const char* file;
    const char* folder;
};
constexpr LatePack kLatePacks[] = {{"keystrike-effects.data", "GameSounds/Sounds"},
                                   {"keystrike-music.data", "GameSounds/Music"}};
constexpr const char* kDataRoot = "/";

void FetchPack(std::size_t index);
void Wake();

void PackLoaded(void* arg, void* data, int size) {
    const auto index = reinterpret_cast<std::uintptr_t>(arg);
    const LatePack& pack = kLatePacks[index];
    const auto why = sound_pack::Unpack(
        std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size)),
        kDataRoot);
    if (why)
        late_sounds::Lost(pack.folder, std::string(pack.file) + ": " + *why);
    else
        late_sounds::Arrived(pack.folder);
    Wake();  // music asked for meanwhile starts at the next frame
    FetchPack(index + 1);
}

void PackFailed(void* arg) {
    const auto index = reinterpret_cast<std::uintptr_t>(arg);
    const LatePack& pack = kLatePacks[index];
    late_sounds::Lost(pack.folder, std::string(pack.file) + " could not be downloaded");
    Wake();
    FetchPack(index + 1);
}

void FetchPack(std::size_t index) {
    if (index >= std::size(kLatePacks)) {
        emscripten_run_script("Module.onLateFilesDone && Module.onLateFilesDone()");
        return;
    }
    // dist/ serves each pack under a name that carries the hash of its content; the page
    // knows it.
    const std::string ask = std::string("Module.servedName ? Module.servedName('") +
                            kLatePacks[index].file + "') : '" + kLatePacks[index].file + "'";
    const std::string name = emscripten_run_script_string(ask.c_str());
    emscripten_async_wget_data(name.c_str(), reinterpret_cast<void*>(index), PackLoaded,
                               PackFailed);
}

using Clock = std::chrono::steady_clock;

// Whether the page has the game's later code in place (Module.lateCodeReady).
EM_JS(int, LateCodeReady, (), { return Module.lateCodeReady ? 1 : 0; });

GameRun* g_run = nullptr;
bool g_shown = false;
bool g_wholeCode = false;  // the later code is in place, and the sound started
bool g_stopAsked = false;
bool g_asleep = false;
long g_alarm = 0;  // the browser's timeout that ends a sleep, 0 when none is set
Clock::time_point g_lastChange;

void Wake() {
    if (!g_asleep) return;
    g_asleep = false;
    if (g_alarm) emscripten_clear_timeout(g_alarm);
    g_alarm = 0;
    emscripten_resume_main_loop();
}

void WakeOnAlarm(void*) {
    g_alarm = 0;
    Wake();
}

// No animation frames until input comes or `seconds` pass.
void Sleep(double seconds) {
    g_asleep = true;
    emscripten_pause_main_loop();
    g_alarm = emscripten_set_timeout(WakeOnAlarm, seconds * 1000.0, nullptr);
}

// Once the screen has been still for a few physics steps and nothing is due within a
// couple of animation frames, sleeps until the next routine is due.
void SleepIfStill() {
    const Clock::time_point now = Clock::now();
    if (g_run->presented() || g_lastChange == Clock::time_point{}) {
        g_lastChange = now;
        return;
    }
    const double still = std::chrono::duration<double>(now - g_lastChange).count();
    const double idle = IdleWaitSeconds(g_run->engine());
    if (still >= StillBeforeSleepSeconds(g_run->engine()) && idle > 1.5 / 60) Sleep(idle);
}

// Once the rest of the code is there, in a task of its own: the sound output, then the
// sound packs (none can arrive before the output is there to play the music they bring).
void StartSound(void*) {
    g_run->backend().OpenLateSound();
    FetchPack(0);
}

void StepFromAnimationFrame() {
    if (g_shown && !g_wholeCode) {
        // Until the later code is there the game stands at its first picture; the page
        // wakes it when it is. Input meanwhile waits in SDL's queue for the next step.
        if (!LateCodeReady() && !g_stopAsked) {
            Sleep(1.0);
            return;
        }
        g_wholeCode = true;
        emscripten_async_call(StartSound, nullptr, 0);
    }
    const bool more = !g_stopAsked && g_run->Step();
    if (!g_shown && g_run->presented()) {
        g_shown = true;
        emscripten_run_script("Module.onFirstFrame && Module.onFirstFrame()");
    }
    if (more) {
        if (g_shown) SleepIfStill();
        return;
    }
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
extern "C" EMSCRIPTEN_KEEPALIVE void keystrike_stop() {
    g_stopAsked = true;
    Wake();
}

// Called by the page on input, a resize or a change of visibility: a sleeping game takes
// its next animation frame at once.
extern "C" EMSCRIPTEN_KEEPALIVE void keystrike_wake() { Wake(); }

int RunGame(GameRun& run) {
    g_run = &run;
    for (const LatePack& pack : kLatePacks) late_sounds::OnTheWay(pack.folder);
    // Frame rate 0: the browser's animation frames. Simulating an endless loop keeps main
    // from returning, so the run it owns stays alive.
    emscripten_set_main_loop(StepFromAnimationFrame, 0, 1);
    return 0;
}
