// Which finished battles go to the online boards: every battle of the player's own, with
// its board, wave and replay; not the training, and not a battle on the player's own list,
// which the service cannot replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_run.hpp"
#include "battle/battle_setup.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/services.hpp"
#include "scenarios/own_list_battle.hpp"
#include "state/board_key.hpp"
#include "state/process_start.hpp"

namespace {

// Plays a whole headless battle with a services object that keeps submitted runs in a vector, then
// compares them with the replay the battle left behind. Play puts the recorder into the engine
// before the first step and returns copies, so results outlive the run and its scratch folder. The
// test calls it for a plain battle, a training and an own list.
struct Recording : platform::LocalGameServices {
    using LocalGameServices::LocalGameServices;
    void SubmitRun(platform::RunToSend run) override { sent.push_back(std::move(run)); }
    std::vector<platform::RunToSend> sent;
};

struct Played {
    std::vector<platform::RunToSend> sent;
    std::string lastReplay;
};

Played Play(bool training, bool ownList) {
    ScratchDir scratch;
    const std::string data = scratch.path().string() + "/data";
    std::filesystem::create_directories(data + "/prefs");
    if (ownList)
        own_list_battle::Choose(data,
                                own_list_battle::Import(data, scratch.path().string(),
                                                        "звезда ракета комета орбита луна марс"));
    BackToProcessStart();
    AppOptions o = own_list_battle::Autoplay(data);
    o.training = training;
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    // EXPECT, since gtest's ASSERT cannot return from a function with a value; the empty result
    // then fails the caller's size check (0 against 1).
    EXPECT_TRUE(run) << error;
    if (!run) return {};
    auto services = std::make_unique<Recording>(data, "Player", &run->engine().notices());
    // Taken before the move empties the pointer; the engine owns the object from then on.
    Recording& recording = *services;
    run->engine().SetServices(std::move(services));
    while (run->Step()) {
    }
    run->Finish();
    // Copies the runs while the recorder still exists: the reset below ends the run.
    Played played{recording.sent, BattleSetup::LastReplay()};
    run.reset();
    BackToProcessStart();
    return played;
}

TEST(RunsToSend, EveryBattleOfThePlayersOwnGoesWithItsBoardAndReplay) {
    platform::Log::SetEcho(false);
    const Played level = Play(false, false);
    ASSERT_EQ(level.sent.size(), 1u);
    const platform::RunToSend& run = level.sent[0];
    EXPECT_EQ(run.replay, level.lastReplay);
    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::Decode(run.replay, r, error)) << error;
    // The expected board is worked out from the decoded replay, so key and replay must agree.
    EXPECT_EQ(run.board, boards::BoardOf(r)->Text());
    EXPECT_TRUE(run.board.starts_with("level1-")) << run.board;
    EXPECT_EQ(run.wave, r.outcome.waves);
    EXPECT_EQ(run.practice, !r.inputs.practised.empty());

    // The training and a battle on the player's own list are played, and not sent.
    const Played training = Play(true, false);
    ASSERT_TRUE(replay::Decode(training.lastReplay, r, error)) << error;
    // Shows a training battle was really played, so the empty list below means it was withheld.
    EXPECT_TRUE(r.inputs.start.training);
    EXPECT_TRUE(training.sent.empty());
    const Played ownList = Play(false, true);
    ASSERT_TRUE(replay::Decode(ownList.lastReplay, r, error)) << error;
    EXPECT_FALSE(r.inputs.playerListId.empty());
    EXPECT_TRUE(ownList.sent.empty());
}

}  // namespace
