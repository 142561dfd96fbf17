// MakeRunBackend of a build without SDL: only headless runs that draw nothing.
#include "app/headless_backend.hpp"

std::unique_ptr<RunBackend> MakeRunBackend(const AppOptions& o, platform::Engine& engine,
                                           std::string& error) {
    if (!o.headless || !o.screenshotPath.empty()) {
        error = "This build has no window; run it with --headless and without --screenshot.";
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>(engine, o.fps);
}

void ShowStartupRefusal(const AppOptions&, const std::string&) {}  // no window to show it in
