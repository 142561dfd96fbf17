// A replay of a battle with the player's own word list names the list by id and a hash of
// its words: it verifies where that list is, and where it is not, or holds other words,
// verifying refuses with a sentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_run.hpp"
#include "app/verify.hpp"
#include "battle/battle_setup.hpp"
#include "platform/log.hpp"
#include "platform/scratch_dir.hpp"
#include "scenarios/own_list_battle.hpp"
#include "state/process_start.hpp"

using own_list_battle::Import;

TEST(ReplayOwnList, AReplayOfAPlayersListVerifiesOnlyWhereThatListIs) {
    platform::Log::SetEcho(false);
    ScratchDir scratch;
    const std::string root = scratch.path().string();
    const std::string data = root + "/data";
    std::filesystem::create_directories(data);
    const std::string id = Import(data, root, "звезда ракета комета орбита луна марс");
    ASSERT_FALSE(id.empty());
    own_list_battle::Choose(data, id);

    BackToProcessStart();
    AppOptions o = own_list_battle::Autoplay(data);
    o.level = 1;
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    ASSERT_TRUE(run) << error;
    while (run->Step()) {
    }
    run->Finish();
    const std::string bytes = BattleSetup::LastReplay();
    run.reset();
    replay::Replay r;
    ASSERT_TRUE(replay::Decode(bytes, r, error)) << error;
    EXPECT_EQ(r.inputs.playerListId, id);
    EXPECT_GT(r.outcome.hits, 10);

    EXPECT_EQ(VerifyReplay(bytes, data).exitCode, 0);
    const std::string elsewhere = root + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    Verified v = VerifyReplay(bytes, elsewhere);
    EXPECT_EQ(v.exitCode, 2);
    EXPECT_NE(v.error.find("word list"), std::string::npos) << v.error;
    // The same list's name with other words is not the list the battle was played with.
    ASSERT_EQ(Import(elsewhere, root, "звезда ракета"), id);
    v = VerifyReplay(bytes, elsewhere);
    EXPECT_EQ(v.exitCode, 2) << v.error;
    BackToProcessStart();
}
