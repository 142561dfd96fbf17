#include "app/verify.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/data_folder.hpp"
#include "audio/sound_manager.hpp"
#include "battle/battle_setup.hpp"
#include "battle/camera_shake.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/replay_feed.hpp"
#include "battle/wordships_manager.hpp"
#include "content/scenes.hpp"
#include "platform/durable_file.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "state/arg.hpp"

namespace {
// One step a frame: at 50 frames a second of game time the battle runs as it was played.
constexpr double kStep = 0.02;

// The statics the game keeps process-wide back to their values at process start, so that
// the battle verified owes nothing to what this process played before (its own engine
// brings a fresh game session).
void BackToProcessStatics() {
    Arg::ResetToProcessStart();
    WordshipsManager::ResetStatics();
    CameraShake::ResetStatics();
    SoundManager::ResetStatics();
    LosePanelUI::record = false;
}
}  // namespace

Verified VerifyReplay(const std::string& bytes, const std::string& dataDir) {
    Verified v;
    if (!replay::Decode(bytes, v.recorded, v.error)) return v;
    std::vector<std::string> words;
    if (!replay_feed::Prepare(v.recorded, dataDir, words, v.error)) return v;
    BackToProcessStatics();
    {
        // Nothing stored: the battle runs on the game's defaults and the replay's header.
        platform::Engine engine(platform::Engine::Options{"", 1, {}});
        scenes::RegisterScenes(engine);
        replay_feed::Play(engine, v.recorded, std::move(words), nullptr);
        const std::uint64_t steps = v.recorded.outcome.steps;
        bool begun = false;
        while (true) {
            engine.Frame(kStep);
            if (BattleSetup::Current()) begun = true;
            if (begun && !BattleSetup::Current()) break;  // over by itself
            if (begun && BattleSetup::StepsPlayed(engine) >= steps) {
                BattleSetup::Finish(engine, false);
                break;
            }
            if (!begun && engine.time().fixedStepCount > 10) {
                v.error = "The replay's battle did not start.";
                replay_feed::Stop(engine);
                return v;
            }
        }
        v.replayed = BattleSetup::LastOutcome();
        replay_feed::Stop(engine);
    }
    BackToProcessStatics();
    v.exitCode = v.replayed == v.recorded.outcome ? 0 : 1;
    return v;
}

int VerifyAndReport(const AppOptions& options) {
    platform::Log::SetEcho(false);
    const platform::StoredFile file =
        platform::ReadStoredFile(options.verifyPath, replay::kMaxBytes);
    Verified v;
    switch (file.outcome) {
        case platform::StoredFile::Outcome::Read: {
            // The data folder is looked for only when the replay needs a player's list.
            replay::Replay peek;
            std::string ignored;
            const bool ownList =
                replay::Decode(file.text, peek, ignored) && !peek.inputs.playerListId.empty();
            v = VerifyReplay(file.text, ownList ? ResolveDataDir(options.dataDir) : "");
            break;
        }
        case platform::StoredFile::Outcome::Absent:
            v.error = "There is no such file.";
            break;
        case platform::StoredFile::Outcome::TooLarge:
            v.error = "The file is too large for a replay (over " +
                      std::to_string(replay::kMaxBytes) + " bytes).";
            break;
        default:
            v.error = "The file cannot be read: " + file.problem + ".";
            break;
    }
    if (v.exitCode == 2) {
        std::fprintf(stderr, "keystrike: %s: %s\n", options.verifyPath.c_str(), v.error.c_str());
        return 2;
    }
    nlohmann::ordered_json j;
    j["replay"] = options.verifyPath;
    j["matches"] = v.exitCode == 0;
    j["seed"] = v.recorded.inputs.seed;
    j["recorded"] = nlohmann::ordered_json::parse(replay::OutcomeJson(v.recorded.outcome));
    j["replayed"] = nlohmann::ordered_json::parse(replay::OutcomeJson(v.replayed));
    j["differences"] = replay::Differences(v.recorded.outcome, v.replayed);
    std::printf("%s\n", j.dump().c_str());
    if (v.exitCode == 1) {
        std::string said;
        for (const std::string& d : replay::Differences(v.recorded.outcome, v.replayed))
            said += (said.empty() ? "" : "; ") + d;
        std::fprintf(stderr,
                     "keystrike: %s: the replayed battle does not match the recorded one (%s)\n",
                     options.verifyPath.c_str(), said.c_str());
    }
    return v.exitCode;
}
