// The run report (--report FILE.json): one JSON object describing what the run did.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_times.hpp"
#include "platform/engine.hpp"

class RunReport {
public:
    /// Starts listening to the engine (scene loads).
    void Attach(platform::Engine& engine);
    /// After every frame: the engine's update time and, when drawing (drawMicros ≥ 0), the
    /// draw time. Constant memory however long the run.
    void AddFrame(double updateMicros, double drawMicros);
    /// Bytes the report holds beyond its own size (the scenes visited).
    std::size_t bytesHeld() const;
    std::uint64_t framesSeen() const { return update_.count(); }
    /// What drew the run: "gpu", "software" or "none".
    void SetRenderer(std::string name) { renderer_ = std::move(name); }
    /// Writes the report; false (with one message on stderr) when the file cannot be written.
    bool Write(const std::string& path, const platform::Engine& engine, std::uint64_t seed,
               bool headless, double wallSeconds) const;

private:
    struct SceneVisit {
        std::string name;
        double at;
        std::uint64_t frame;  ///< frames run before the scene's first
    };
    std::vector<SceneVisit> scenes_;
    std::string renderer_ = "none";
    FrameTimes update_;
    FrameTimes draw_;
};
