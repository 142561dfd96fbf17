#include "app/game_run.hpp"

#include <cstdio>
#include <random>

#include "app/autoplay.hpp"
#include "app/data_folder.hpp"
#include "app/online_setup.hpp"
#include "battle/battle_setup.hpp"
#include "battle/replay_feed.hpp"
#include "content/scenes.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/durable_file.hpp"
#include "platform/notices.hpp"
#include "platform/resources.hpp"
#include "state/battle_log.hpp"

std::unique_ptr<GameRun> GameRun::Open(const AppOptions& options, const std::string& executablePath,
                                       std::string& error) {
    std::unique_ptr<GameRun> run(new GameRun(options));
    AppOptions& o = run->options_;
    if (!o.seedGiven)
        o.seed =
            (static_cast<std::uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
    // The program's own file, not argv[0]: started from PATH, argv[0] names no folder.
    const std::string self = platform::Resources::ExecutablePath(executablePath.c_str());
    std::string dataDir = ResolveDataDir(o.dataDir);
    // A replay watched reads a player's word list it names from the data folder, and
    // stores nothing.
    replay::Replay watched;
    std::vector<std::string> watchedWords;
    if (!o.replayPath.empty()) {
        const platform::StoredFile file = platform::ReadStoredFile(o.replayPath, replay::kMaxBytes);
        if (file.outcome != platform::StoredFile::Outcome::Read) {
            error = o.replayPath + ": the replay cannot be read" +
                    (file.problem.empty() ? "" : ": " + file.problem) + ".";
            return nullptr;
        }
        if (!replay::Decode(file.text, watched, error) ||
            !replay_feed::Prepare(watched, dataDir, watchedWords, error)) {
            error = o.replayPath + ": " + error;
            return nullptr;
        }
        dataDir.clear();
    }
    if (!LockDataFolder(dataDir, run->folderLock_, error)) return nullptr;
    run->engine_ = std::make_unique<platform::Engine>(
        platform::Engine::Options{dataDir, o.seed, platform::Resources::DefaultRoots(self)});
    platform::Engine& engine = *run->engine_;
    if (o.replayPath.empty()) SetUpOnlineServices(engine, o.server);
    scenes::RegisterScenes(engine);
    // Without --report nothing is collected for it; with it, the report lists every battle.
    if (!o.reportPath.empty()) {
        run->report_.Attach(engine);
        BattleLog::KeepEveryBattle(true);
    }
    run->backend_ = MakeRunBackend(o, engine, error);
    if (!run->backend_) return nullptr;
    run->report_.SetRenderer(run->backend_->rendererName());
    BattleSetup::RecordTo(o.recordPath);
    if (!o.replayPath.empty()) {
        GameRun* thisRun = run.get();
        // The start-up scene first, for what lives through every scene (sound, music).
        engine.LoadScene(scenes::kStartup);
        engine.Frame(0);
        replay_feed::Play(engine, watched, std::move(watchedWords),
                          [thisRun] { thisRun->left_ = true; });
        run->screenshotTaken_ = o.screenshotPath.empty();
        run->wallStart_ = std::chrono::steady_clock::now();
        if (o.seconds) engine.SetTimeLimit(*o.seconds);
        return run;
    }
    if (o.autoplay) run->autoplayer_.Reset(&AddAutoplayer(engine, o));
    // --seconds S ends the run after the step at which game time reaches S: S × 50 steps
    // at normal speed, the same steps at any --fps.
    if (o.seconds) engine.SetTimeLimit(*o.seconds);
    engine.LoadScene(scenes::kStartup);
    run->screenshotTaken_ = o.screenshotPath.empty();
    run->wallStart_ = std::chrono::steady_clock::now();
    return run;
}

GameRun::~GameRun() {
    // The backend hands the engine's audio back to the silent output as it closes.
    backend_.reset();
}

bool GameRun::Step() {
    const RunBackend::StepResult frame = backend_->Step();
    presented_ = frame.presented;
    if (!frame.open) return false;
    bool more = true;
    if (!screenshotTaken_ && engine_->time().time + 1e-9 >= options_.screenshotAt) {
        screenshotTaken_ = true;
        std::string error;
        if (!backend_->SaveScreenshot(options_.screenshotPath, error)) {
            std::fprintf(stderr, "keystrike: %s\n", error.c_str());
            exitCode_ = 1;
        }
        presented_ = true;
        if (options_.headless && !options_.seconds && !options_.autoplay) more = false;
    }
    if (!options_.reportPath.empty())
        report_.AddFrame(engine_->lastFrameMicros(), frame.drawMicros);
    if (options_.seconds && engine_->ReachedTimeLimit()) more = false;
    if (autoplayer_ && autoplayer_->finished()) more = false;
    if (left_) more = false;
    // Headless, a replay's run ends with its battle; a window shows it until Escape.
    if (!options_.replayPath.empty() && options_.headless && !replay_feed::Playing()) more = false;
    return more;
}

int GameRun::Finish() {
    // A battle cut off by the run's end keeps its replay too.
    BattleSetup::Finish(*engine_, false);
    if (BattleSetup::RecordFailed()) exitCode_ = 1;
    replay_feed::Stop(*engine_);
    if (!screenshotTaken_) {
        std::fprintf(stderr,
                     "keystrike: the run ended at %.2f s of game time, before the screenshot at "
                     "%.2f s\n",
                     engine_->time().time, options_.screenshotAt);
        exitCode_ = 1;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    if (!options_.reportPath.empty() &&
        !report_.Write(options_.reportPath, *engine_, options_.seed, options_.headless, wall))
        exitCode_ = 1;
    if (engine_->notices().AnyRaised()) {
        // The log above says which file and why; a script must not take this run for a clean
        // one.
        std::fprintf(stderr, "keystrike: progress of this session could not all be saved\n");
        exitCode_ = 1;
    }
    return exitCode_;
}
