// One run of the game as the command line asks for it: the engine with its scenes, the
// backend, the built-in player, the screenshot and the report.
//
//   auto run = GameRun::Open(options, argv[0], error);
//   while (run->Step()) { /* the runner paces: vsync, a frame cap, or waiting for input */ }
//   return run->Finish();
//
// Step never blocks, so a browser can call it from its animation frame and call Finish when
// it returns false.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/options.hpp"
#include "app/report.hpp"
#include "app/run_backend.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/engine.hpp"

class Autoplayer;

class GameRun {
public:
    /// The engine, the scenes and the backend, with the start-up scene asked for. nullptr and
    /// one sentence in `error` when the backend cannot be opened, or when another copy of
    /// the game runs with the same data folder.
    static std::unique_ptr<GameRun> Open(const AppOptions& options,
                                         const std::string& executablePath, std::string& error);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// One frame (input, Engine::Frame, drawing, presenting), then the screenshot when its
    /// time has come. False once the run is over: the window closed, --seconds of game time
    /// passed, the built-in player finished, a headless run took its screenshot, or the player
    /// left a replay being watched (--replay) with Escape, or a headless replay is over.
    bool Step();
    /// Ends the run: reports a screenshot that never came, writes the report. Returns the
    /// process's exit code: not 0 when the screenshot or the report could not be written or
    /// progress could not all be saved. Call once, after the last Step.
    int Finish();

    /// The last Step presented a new picture.
    bool presented() const { return presented_; }
    RunBackend& backend() { return *backend_; }
    platform::Engine& engine() { return *engine_; }
    const RunReport& report() const { return report_; }

private:
    explicit GameRun(const AppOptions& options) : options_(options) {}

    AppOptions options_;
    std::unique_ptr<platform::DataFolderLock> folderLock_;  // let go only after the engine
    RunReport report_;  // the engine calls back into it, so it outlives the engine
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<RunBackend> backend_;
    platform::Ref<Autoplayer> autoplayer_;  // kept across scenes
    bool screenshotTaken_ = false;
    bool presented_ = false;
    bool left_ = false;  ///< Escape left a replay being watched
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
};
