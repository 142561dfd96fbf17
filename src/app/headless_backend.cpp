/*
 * Advances the engine by one fixed step per call and refuses every screenshot with a message.
 */
#include "app/headless_backend.hpp"

RunBackend::StepResult HeadlessBackend::Step() {
    engine_.Frame(step_);
    return {};
}

bool HeadlessBackend::SaveScreenshot(const std::string&, std::string& error) {
    error = "This build cannot draw, so it takes no screenshots.";
    return false;
}
