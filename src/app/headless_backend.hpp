// The backend of headless runs that draw nothing: every step is one frame of 1/fps game
// seconds, as fast as the machine goes.
#pragma once

#include "app/run_backend.hpp"

class HeadlessBackend : public RunBackend {
public:
    HeadlessBackend(platform::Engine& engine, int fps) : engine_(engine), step_(1.0 / fps) {}

    StepResult Step() override;
    bool SaveScreenshot(const std::string& pngPath, std::string& error) override;
    bool realTime() const override { return false; }
    bool vsync() const override { return false; }
    double refreshRate() const override { return 60; }
    void WaitForInput(double) override {}
    std::string rendererName() const override { return "none"; }

private:
    platform::Engine& engine_;
    double step_;
};
