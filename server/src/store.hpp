// The service's records: players (a name and the SHA-256 of their token), runs (the replay,
// its status and why) and the boards (each player's best wave per board and window, and a
// count of players per wave, so that a rank is a sum over a few waves, not a count of rows).
// Every operation is one transaction on the shared database: instances keep nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db.hpp"
#include "periods.hpp"

namespace server {

struct Player {
    std::string id;
    std::string name;
    bool hidden = false;
};

struct RunRecord {
    std::string id;
    std::string playerId;
    std::string board;
    std::string status;  ///< pending, verified or rejected
    std::string reason;
    std::int64_t claimedWave = 0;
    std::optional<std::int64_t> verifiedWave;
    bool ranked = false;
    std::int64_t createdAt = 0;
};

struct NewRun {
    std::string playerId;
    std::string idempotencyKey;
    std::string replayHash;
    std::string board;
    bool ranked = false;
    std::int64_t claimedWave = 0;
    std::string replayBase64;
};

/// A run a worker took: its replay and the lease it holds (the attempt number).
struct ClaimedRun {
    std::string id;
    std::string playerId;
    std::string board;
    std::int64_t claimedWave = 0;
    bool ranked = false;
    std::int64_t createdAt = 0;
    std::int64_t attempt = 0;
    std::string replayBase64;
};

struct BoardEntry {
    std::int64_t rank = 0;
    std::string playerId;
    std::string name;
    std::int64_t wave = 0;
    std::int64_t at = 0;
};

class Store {
public:
    Store(std::string db, std::size_t connections);
    Engine engine() const { return pool_.engine(); }

    /// Creates the tables when they are not there (safe with many instances starting).
    void Migrate();

    bool CreatePlayer(const Player& p, const std::string& tokenHash, std::int64_t now);
    std::optional<Player> PlayerByTokenHash(const std::string& tokenHash);
    void Rename(const std::string& playerId, const std::string& name);
    /// Hides a player from every board (their runs stay); false when there is none.
    bool HidePlayer(const std::string& playerId);

    enum class Added { New, Resent, Duplicate };
    /// Stores a pending run; a run of the same player and key is handed back (Resent) and one
    /// whose replay is already stored is refused (Duplicate).
    Added AddRun(const NewRun& run, std::int64_t now, RunRecord& stored);
    std::optional<RunRecord> RunByKey(const std::string& playerId, const std::string& key);
    std::optional<RunRecord> RunById(const std::string& id);
    /// Deletes a run, and its places on the boards, which fall back on the player's next best
    /// run of that window; false when there is none.
    bool DeleteRun(const std::string& id);

    /// The latest rejected runs, newest first, for the administrator to look at.
    std::vector<RunRecord> Rejected(std::int64_t limit);

    /// Takes the oldest pending run whose lease has expired, for `leaseSeconds`.
    std::optional<ClaimedRun> ClaimRun(std::int64_t now, std::int64_t leaseSeconds);
    /// Closes a claimed run as verified (`wave` the replayed one) or rejected with `reason`;
    /// a verified ranked run of a visible player enters the boards of its windows. False when
    /// the lease was lost (another worker took the run again).
    bool FinishRun(const ClaimedRun& run, bool verified, std::int64_t wave,
                   const std::string& reason);

    /// Counts one hit of `key` in the window of `windowSeconds` holding `now`; the count so far.
    std::int64_t Hit(const std::string& key, std::int64_t now, std::int64_t windowSeconds);
    void ForgetOldHits(std::int64_t before);
    std::int64_t RunsSince(const std::string& playerId, std::int64_t since);

    std::vector<BoardEntry> Top(const std::string& board, Period p, std::int64_t start,
                                std::int64_t limit, std::int64_t offset);
    /// The player's entry (nullopt when they have none) and up to `around` entries each side.
    std::optional<BoardEntry> Around(const std::string& board, Period p, std::int64_t start,
                                     const std::string& playerId, std::int64_t around,
                                     std::vector<BoardEntry>& entries);
    /// 1 + the number of players ahead with a higher wave.
    std::int64_t RankOf(const std::string& board, Period p, std::int64_t start, std::int64_t wave);

private:
    Pool pool_;
};

}  // namespace server
