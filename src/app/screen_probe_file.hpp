// The screen probe for tools that drive the desktop game from outside, as the end-to-end
// test under Xvfb does: with KEYSTRIKE_SCREEN_PROBE=FILE in the environment, the
// description of the screen (screen_probe.hpp, in window coordinates) is written to FILE
// after every frame that changed the screen. Each version is written beside FILE and then
// renamed over it, so a reader always sees a whole one.
#pragma once

#include <memory>
#include <string>

#include "app/run_backend.hpp"
#include "platform/engine.hpp"

class ScreenProbeFile {
public:
    /// The probe the environment asks for, or null when KEYSTRIKE_SCREEN_PROBE is unset.
    static std::unique_ptr<ScreenProbeFile> FromEnvironment();
    explicit ScreenProbeFile(std::string path);

    /// Writes what `engine` shows now; a file that cannot be written is told once on stderr
    /// and the game goes on.
    void Write(platform::Engine& engine, const RunBackend& backend);

private:
    std::string path_;
    bool failed_ = false;
};
