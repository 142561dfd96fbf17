// What a run of the game draws on and reads input from: a window, an offscreen surface
// (headless screenshots) or nothing (headless). A step is one whole frame and never waits,
// so that a browser can call it from its animation frame; pacing belongs to the runner.
#pragma once

#include <memory>
#include <string>

#include "app/options.hpp"
#include "platform/engine.hpp"

class RunBackend {
public:
    struct StepResult {
        bool open = true;        ///< false once the player closed the window
        bool presented = false;  ///< a new picture reached the screen
        double drawMicros = -1;  ///< wall-clock time spent drawing; negative when nothing was drawn
    };

    virtual ~RunBackend() = default;
    /// One frame: pending input into the engine, Engine::Frame, then drawing and presenting.
    virtual StepResult Step() = 0;
    /// Draws the current state and saves it as a PNG; false with one sentence in `error`.
    virtual bool SaveScreenshot(const std::string& pngPath, std::string& error) = 0;
    /// Game time follows the wall clock (a window). Otherwise every step is a fixed slice of
    /// game time and a runner steps as fast as it can.
    virtual bool realTime() const = 0;
    /// The present waits for the display's refresh.
    virtual bool vsync() const = 0;
    /// The display's frames per second (60 when it cannot tell).
    virtual double refreshRate() const = 0;
    /// Blocks until input arrives or `seconds` pass; only a native runner calls it, between
    /// steps, when nothing on the screen is moving.
    virtual void WaitForInput(double seconds) = 0;
    /// Opens the sound of a run whose backend started without it (the browser's, whose
    /// runner opens it once the first picture shows); nothing for the others.
    virtual void OpenLateSound() {}
    /// What draws: "gpu", "software", or "none" when nothing does.
    virtual std::string rendererName() const = 0;
    /// Where a point of the screen canvas is in window coordinates (where a finger or the
    /// mouse would touch it); the point itself when there is no window.
    virtual platform::Vec2 CanvasToWindow(platform::Vec2 canvasPoint) const { return canvasPoint; }
};

/// Shows a sentence that stops the game at start (already running, a data folder that cannot
/// be used) in a message box too, when the options ask for a window (not --headless, not an
/// import) and the build and the display can show one: started from a menu entry, the game
/// has no terminal for stderr. Returns once the player has closed it.
void ShowStartupRefusal(const AppOptions& options, const std::string& sentence);

/// The backend the options ask for: a window; an offscreen surface for headless runs that
/// take a screenshot; nothing for other headless runs. nullptr and one sentence in `error`
/// when it cannot be opened.
std::unique_ptr<RunBackend> MakeRunBackend(const AppOptions& options, platform::Engine& engine,
                                           std::string& error);
