// libFuzzer target for the local leaderboards: any stored board file loads without crashing
// into a list that is best first and no longer than the limit. A score submitted on top of
// it either leaves the board as it was (the player's best stands) or is on it for a fresh
// reader, unless the board is full of better scores; every other entry comes from the old
// list, and every name is valid UTF-8.
// Build: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON -DKEYSTRIKE_SANITIZE=ON, then
// run build/keystrike_leaderboard_fuzzer -max_total_time=60. Board files are written to a
// scratch folder in /dev/shm (or $TMPDIR, or /tmp), removed at exit.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/services.hpp"
#include "platform/utf8.hpp"

namespace {

namespace fs = std::filesystem;
using platform::LeaderboardEntry;
using platform::LocalGameServices;

const char* const kBoard = "fuzzed_board";
const char* const kPlayer = "Player";  // LocalGameServices' default player name
constexpr std::int64_t kNow = 1767225600;
fs::path g_dir;

void Check(bool condition) {
    if (!condition) std::abort();
}

void RemoveScratch() {
    std::error_code ec;
    if (!g_dir.empty()) fs::remove_all(g_dir, ec);
}

bool BestFirst(const std::vector<LeaderboardEntry>& entries) {
    return entries.size() <= LocalGameServices::kMaxEntries &&
           std::is_sorted(entries.begin(), entries.end(),
                          [](const LeaderboardEntry& a, const LeaderboardEntry& b) {
                              return a.score > b.score;
                          });
}

std::vector<std::int64_t> Scores(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::int64_t> scores;
    for (const auto& e : entries) scores.push_back(e.score);
    return scores;
}

bool SameEntry(const LeaderboardEntry& a, const LeaderboardEntry& b) {
    return a.score == b.score && a.player == b.player && a.date == b.date;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = base + "/keystrike-leaderboard-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    g_dir = pattern;
    std::atexit(RemoveScratch);
    platform::Log::SetEcho(false);  // the log is per input and cleared; keep the output readable
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(g_dir / "leaderboards", ec);
    fs::create_directories(g_dir / "leaderboards");
    {
        std::ofstream out(g_dir / "leaderboards" / (std::string(kBoard) + ".json"),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Check(static_cast<bool>(out));
    }
    platform::Log::Clear();

    LocalGameServices services(g_dir.string(), kPlayer);
    services.SetClock([] { return kNow; });
    const std::vector<LeaderboardEntry> before = services.Entries(kBoard);
    Check(BestFirst(before));

    const std::int64_t score = static_cast<std::int64_t>(size % 2000) - 1000;
    int answers = 0;
    bool stored = false;
    services.ReportScore(score, kBoard, [&](bool ok) {
        ++answers;
        stored = ok;
    });
    services.Poll();
    Check(answers == 1);
    if (!stored) return 0;

    const std::vector<LeaderboardEntry> after = LocalGameServices(g_dir.string()).Entries(kBoard);
    Check(BestFirst(after));
    for (const auto& e : after) Check(platform::utf8::IsValid(e.player));
    const LeaderboardEntry submitted{score, kPlayer, LocalGameServices::FormatUtc(kNow)};
    const auto mine = std::find_if(before.begin(), before.end(),
                                   [](const LeaderboardEntry& e) { return e.player == kPlayer; });
    if (mine != before.end() && mine->score >= score) {
        // The player's best stands: nothing changes.
        Check(Scores(after) == Scores(before));
        return 0;
    }
    std::vector<LeaderboardEntry> rest = before;
    bool found = false;
    for (const auto& e : after) {
        if (!found && SameEntry(e, submitted)) {
            found = true;
            continue;
        }
        // Anything else on the board was on it before, once each.
        const auto it = std::find_if(rest.begin(), rest.end(),
                                     [&](const LeaderboardEntry& r) { return SameEntry(r, e); });
        Check(it != rest.end());
        rest.erase(it);
    }
    Check(found || (after.size() == LocalGameServices::kMaxEntries && after.back().score >= score));
    return 0;
}
