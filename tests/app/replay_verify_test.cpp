// Replays across processes: a battle recorded by one run of the program verifies in another,
// and a replay changed in any way, cut short or of another version is caught, with a
// sentence and the exit code a script can tell apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scratch_dir.hpp"
#include "run_game.hpp"
#include "state/replay.hpp"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs --verify in a process of its own and returns its exit code, its stdout in `json`
// and its stderr in `said`.
int Verify(const std::string& path, std::string& json, std::string& said) {
    const int status = std::system(
        (kGame + " --verify " + path + " >" + path + ".out 2>" + path + ".err").c_str());
    json = ReadAll(path + ".out");
    said = ReadAll(path + ".err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ReplayVerify, ABattleRecordedInOneProcessVerifiesInAnother) {
    ScratchDir scratch;
    const std::string dir = scratch.path().string();
    const std::string file = dir + "/battle.ksr";
    // A five-minute endless battle typed at five keys a second, cut off by --seconds.
    const Ran played = RunGame(
        "--headless --seed 7 --endless --autoplay --cps 5 --accuracy 0.9 "
        "--seconds 300 --data-dir " +
        dir + "/data --record " + file);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const std::string bytes = ReadAll(file);
    EXPECT_LE(bytes.size(), 4096u);
    // The data folder keeps it too.
    EXPECT_EQ(ReadAll(dir + "/data/replays/000001.ksr"), bytes);

    std::string json, said;
    // A battle that ends by itself, in the step a ship reaches the base, verifies too.
    const std::string lost = dir + "/lost.ksr";
    const Ran lostRun = RunGame(
        "--headless --seed 3 --level 3 --autoplay --cps 3 --accuracy 0.5 "
        "--data-dir " +
        dir + "/data --record " + lost);
    ASSERT_EQ(lostRun.exitCode, 0) << lostRun.err;
    ASSERT_EQ(Verify(lost, json, said), 0) << said;
    EXPECT_TRUE(nlohmann::json::parse(json)["replayed"]["gameOver"].get<bool>());

    ASSERT_EQ(Verify(file, json, said), 0) << said;
    const auto out = nlohmann::json::parse(json);
    EXPECT_TRUE(out["matches"].get<bool>());
    EXPECT_GT(out["replayed"]["hits"].get<int>(), 300);
    EXPECT_EQ(out["replayed"], out["recorded"]);

    replay::Replay r;
    std::string error;
    ASSERT_TRUE(replay::Decode(bytes, r, error)) << error;
    struct Changed {
        const char* name;
        std::string bytes;
        int exitCode;
        const char* said;
    };
    replay::Replay raised = r;
    raised.outcome.waves += 3;
    replay::Replay slipped = r;
    // One key of the battle's middle becomes a press of the pause button.
    auto& key = slipped.events[slipped.events.size() / 2];
    ASSERT_EQ(key.kind, replay::Event::Kind::Letter);
    key = {key.step, replay::Event::Kind::Pause, ""};
    std::string later = bytes;
    later[4] = 9;
    const Changed cases[] = {
        {"a raised claimed wave", replay::Encode(raised), 1, "waves: recorded"},
        {"one event changed", replay::Encode(slipped), 1, "does not match"},
        {"truncated", bytes.substr(0, bytes.size() / 2), 2, "truncated"},
        {"a wrong version", later, 2, "format version 9"},
    };
    for (const Changed& c : cases) {
        const std::string path = dir + "/changed.ksr";
        WriteAll(path, c.bytes);
        EXPECT_EQ(Verify(path, json, said), c.exitCode) << c.name << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
    }
}
