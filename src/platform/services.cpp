// The local game services: a local player and leaderboards kept as JSON files in the data
// folder, `<dataDir>/leaderboards/<id>.json`.
#include "platform/services.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/civil_time.hpp"
#include "platform/durable_file.hpp"
#include "platform/json_repair.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/safe_name.hpp"
#include "platform/set_aside.hpp"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

std::int64_t WallClock() { return SecondsSinceEpochNow(); }

// Best first; a later entry with an equal score goes behind the earlier ones.
void SortAndTrim(std::vector<LeaderboardEntry>& entries) {
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    if (entries.size() > LocalGameServices::kMaxEntries) {
        entries.resize(LocalGameServices::kMaxEntries);
    }
}

// One entry per player, their best (the earliest of equal bests); `entries` best first.
void KeepBestPerPlayer(std::vector<LeaderboardEntry>& entries) {
    std::set<std::string> seen;
    std::erase_if(entries, [&](const LeaderboardEntry& e) { return !seen.insert(e.player).second; });
}

std::optional<std::int64_t> ScoreOf(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(u);
    }
    return std::nullopt;
}

// Entries of a leaderboard file; entries that are not well formed are skipped. A name with
// bad UTF-8 keeps its entry, with the bad bytes replaced; a score too large for any number
// loses its entry only.
std::optional<std::vector<LeaderboardEntry>> ParseEntries(const std::string& text) {
    const Json doc = Json::parse(RepairStoredJson(text), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto list = doc.find("entries");
    if (list == doc.end() || !list->is_array()) return std::nullopt;
    std::vector<LeaderboardEntry> entries;
    for (const Json& item : *list) {
        if (!item.is_object()) continue;
        const auto score = item.find("score");
        const auto player = item.find("player");
        const auto date = item.find("date");
        if (score == item.end() || player == item.end() || date == item.end()) continue;
        const auto value = ScoreOf(*score);
        if (!value || !player->is_string() || !date->is_string()) continue;
        entries.push_back({*value, player->get<std::string>(), date->get<std::string>()});
    }
    SortAndTrim(entries);
    return entries;
}

std::string DumpEntries(const std::string& id, const std::vector<LeaderboardEntry>& entries) {
    Json list = Json::array();
    for (const auto& e : entries) {
        Json item = Json::object();
        item["score"] = e.score;
        item["player"] = e.player;
        item["date"] = e.date;
        list.push_back(std::move(item));
    }
    Json doc = Json::object();
    doc["leaderboard"] = id;
    doc["entries"] = std::move(list);
    // Player names are not checked for valid UTF-8: replace bad bytes instead of throwing.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

bool LocalGameServices::IsValidLeaderboardId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        if (!IsSafeNameChar(c)) return false;
    }
    return true;
}

std::string LocalGameServices::FormatUtc(std::int64_t secondsSinceEpoch) {
    return FormatUtcSeconds(secondsSinceEpoch);
}

LocalGameServices::LocalGameServices(std::string dataDir, std::string playerName, Notices* notices)
    : ownNotices_(notices ? nullptr : std::make_unique<Notices>()),
      notices_(notices ? notices : ownNotices_.get()),
      dataDir_(std::move(dataDir)),
      player_(std::move(playerName)),
      clock_(WallClock) {}

void LocalGameServices::SetClock(std::function<std::int64_t()> secondsSinceEpoch) {
    clock_ = secondsSinceEpoch ? std::move(secondsSinceEpoch) : WallClock;
}

void LocalGameServices::Activate() { activated = true; }

void LocalGameServices::SignIn(std::function<void(bool)> done) {
    pending_.push_back([this, done = std::move(done)] {
        signedIn = true;
        if (done) done(true);
    });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    ++scoresSubmitted;
    bool ok = false;
    if (!IsValidLeaderboardId(leaderboardId)) {
        Log::Write("leaderboard: refused score for invalid id \"" + leaderboardId + "\"");
    } else {
        std::vector<LeaderboardEntry> entries;
        bool canWrite = true;
        if (auto stored = Load(leaderboardId)) {
            entries = std::move(*stored);
        } else if (leftAlone_.contains(leaderboardId)) {
            // There but unreadable: writing would replace results nobody has seen (said
            // once when it was read).
            canWrite = false;
        } else {
            // Keep the old results where a person can still find them.
            const std::string file = FileOf(leaderboardId);
            std::string problem;
            const std::string aside = MoveAside(*notices_, file, problem);
            canWrite = !aside.empty();
            Log::Write("leaderboard: unreadable file " + file +
                       (aside.empty() ? " left alone, score not stored: " + problem
                                      : " moved to " + aside));
        }
        const auto mine = std::find_if(entries.begin(), entries.end(), [&](const LeaderboardEntry& e) {
            return e.player == player_;
        });
        if (canWrite && mine != entries.end() && mine->score >= score) {
            ok = true;  // the player's best stands; a lower or equal score changes nothing
        } else if (canWrite) {
            entries.push_back({score, player_, FormatUtc(clock_())});
            SortAndTrim(entries);
            KeepBestPerPlayer(entries);
            ok = Store(leaderboardId, entries);
        }
    }
    pending_.push_back([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void LocalGameServices::ShowLeaderboardUI() {
    ++leaderboardRequests;
    leaderboardRequested = true;
}

std::string LocalGameServices::FileOf(const std::string& leaderboardId) const {
    return (std::filesystem::path(dataDir_) / "leaderboards" / (leaderboardId + ".json")).string();
}

std::optional<std::vector<LeaderboardEntry>> LocalGameServices::Load(
    const std::string& leaderboardId) const {
    if (dataDir_.empty()) {
        const auto it = memory_.find(leaderboardId);
        return it == memory_.end() ? std::vector<LeaderboardEntry>{} : it->second;
    }
    if (leftAlone_.contains(leaderboardId)) return std::nullopt;
    const std::string file = FileOf(leaderboardId);
    const StoredFile stored = ReadStoredFile(file);
    // The overlay asks every frame: each problem is said once.
    const bool first = reportedUnreadable_.insert(leaderboardId).second;
    switch (stored.outcome) {
        case StoredFile::Outcome::Absent:
            reportedUnreadable_.erase(leaderboardId);
            return std::vector<LeaderboardEntry>{};
        case StoredFile::Outcome::Read:
            if (auto entries = ParseEntries(stored.text)) {
                reportedUnreadable_.erase(leaderboardId);
                return entries;
            }
            if (first) Log::Write("leaderboard: unreadable file " + file + " ignored");
            return std::nullopt;
        case StoredFile::Outcome::WrongKind:
        case StoredFile::Outcome::TooLarge:
            // Like a text that does not parse: moved aside before the next score is stored.
            if (first) Log::Write("leaderboard: " + stored.problem + "; ignored");
            return std::nullopt;
        case StoredFile::Outcome::Failed:
            break;
    }
    leftAlone_.insert(leaderboardId);
    Log::Write("leaderboard: " + stored.problem +
               "; it is left as it is, and no score is stored in it this session");
    notices_->Raise(Notice::ProgressNotSaved);
    return std::nullopt;
}

std::vector<LeaderboardEntry> LocalGameServices::Entries(const std::string& leaderboardId) const {
    if (!IsValidLeaderboardId(leaderboardId)) return {};
    return Load(leaderboardId).value_or(std::vector<LeaderboardEntry>{});
}

bool LocalGameServices::Store(const std::string& leaderboardId,
                              const std::vector<LeaderboardEntry>& entries) {
    if (dataDir_.empty()) {
        memory_[leaderboardId] = entries;
        return true;
    }
    const std::filesystem::path folder = std::filesystem::path(dataDir_) / "leaderboards";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (failing_.insert(leaderboardId).second) {
            Log::Write("leaderboard: cannot create folder " + folder.string() + ": " +
                       ec.message());
            notices_->Raise(Notice::SaveFailed);
        }
        return false;
    }
    std::string problem;
    const bool written =
        WriteFileDurably(FileOf(leaderboardId), DumpEntries(leaderboardId, entries), problem);
    if (written) {
        failing_.erase(leaderboardId);
        if (!problem.empty()) Log::Write("leaderboard: " + problem);  // in place, not flushed
    } else if (failing_.insert(leaderboardId).second) {
        // A full disk fails at every score: say it once, until a write works again.
        Log::Write("leaderboard: " + problem);
        notices_->Raise(Notice::SaveFailed);
    }
    return written;
}

void LocalGameServices::Poll() {
    // Callbacks queued by these callbacks wait for the next Poll.
    std::vector<std::function<void()>> due;
    due.swap(pending_);
    for (auto& run : due) run();
}

}  // namespace platform
