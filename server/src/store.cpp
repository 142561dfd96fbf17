/*
 * Keeps players, runs, board places and rate counters in SQLite or PostgreSQL, through fixed
 * statements that the Store methods run on a pooled connection. A run enters as pending through
 * AddRun, is leased by ClaimRun and closed by FinishRun, which may put it on the boards through
 * Improve. bests holds one place per player, board and window, and wave_counts how many places
 * have each wave. A change to one needs the matching change to the other in the same callback,
 * because RankOf reads the counts alone. The tables must exist, which Migrate sees to, before the
 * other methods are called.
 */
#include "store.hpp"

#include <climits>

#include "crypto.hpp"

namespace server {

namespace {

// IF NOT EXISTS lets this run at each start, but a column changed here does not reach a table that
// already exists. Both schemas have to be edited together, since most statements below serve both
// engines. neg_wave is -wave, so that one ascending index gives the highest wave first and, among
// equals, the earliest. runs_pending covers pending rows alone and so stays small as finished runs
// pile up.
const char* const kSqliteSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
  hidden INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS runs (
  id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),
  idem_key TEXT NOT NULL, replay_hash TEXT NOT NULL UNIQUE, board TEXT NOT NULL,
  ranked INTEGER NOT NULL, claimed_wave INTEGER NOT NULL, replay TEXT NOT NULL,
  status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '', verified_wave INTEGER,
  created_at INTEGER NOT NULL, lease_until INTEGER NOT NULL DEFAULT 0,
  attempts INTEGER NOT NULL DEFAULT 0, UNIQUE (player_id, idem_key));
CREATE INDEX IF NOT EXISTS runs_pending ON runs (created_at) WHERE status = 'pending';
CREATE INDEX IF NOT EXISTS runs_by_player ON runs (player_id, created_at);
CREATE TABLE IF NOT EXISTS bests (
  board TEXT NOT NULL, period TEXT NOT NULL, period_start INTEGER NOT NULL,
  player_id TEXT NOT NULL, wave INTEGER NOT NULL, neg_wave INTEGER NOT NULL,
  run_id TEXT NOT NULL, achieved_at INTEGER NOT NULL,
  PRIMARY KEY (board, period, period_start, player_id));
CREATE INDEX IF NOT EXISTS bests_order ON bests (board, period, period_start, neg_wave, achieved_at, player_id);
CREATE INDEX IF NOT EXISTS bests_by_run ON bests (run_id);
CREATE TABLE IF NOT EXISTS wave_counts (
  board TEXT NOT NULL, period TEXT NOT NULL, period_start INTEGER NOT NULL,
  wave INTEGER NOT NULL, n INTEGER NOT NULL, PRIMARY KEY (board, period, period_start, wave));
CREATE TABLE IF NOT EXISTS rate_hits (
  key TEXT NOT NULL, window_start INTEGER NOT NULL, n INTEGER NOT NULL,
  PRIMARY KEY (key, window_start));
)";

// The same tables; several instances may start at once, so one takes a lock for it.
const char* const kPostgresSchema = R"(
SELECT pg_advisory_lock(724917);
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
  hidden BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS runs (
  id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),
  idem_key TEXT NOT NULL, replay_hash TEXT NOT NULL UNIQUE, board TEXT NOT NULL,
  ranked BIGINT NOT NULL, claimed_wave BIGINT NOT NULL, replay TEXT NOT NULL,
  status TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '', verified_wave BIGINT,
  created_at BIGINT NOT NULL, lease_until BIGINT NOT NULL DEFAULT 0,
  attempts BIGINT NOT NULL DEFAULT 0, UNIQUE (player_id, idem_key));
CREATE INDEX IF NOT EXISTS runs_pending ON runs (created_at) WHERE status = 'pending';
CREATE INDEX IF NOT EXISTS runs_by_player ON runs (player_id, created_at);
CREATE TABLE IF NOT EXISTS bests (
  board TEXT NOT NULL, period TEXT NOT NULL, period_start BIGINT NOT NULL,
  player_id TEXT NOT NULL, wave BIGINT NOT NULL, neg_wave BIGINT NOT NULL,
  run_id TEXT NOT NULL, achieved_at BIGINT NOT NULL,
  PRIMARY KEY (board, period, period_start, player_id));
CREATE INDEX IF NOT EXISTS bests_order ON bests (board, period, period_start, neg_wave, achieved_at, player_id);
CREATE INDEX IF NOT EXISTS bests_by_run ON bests (run_id);
CREATE TABLE IF NOT EXISTS wave_counts (
  board TEXT NOT NULL, period TEXT NOT NULL, period_start BIGINT NOT NULL,
  wave BIGINT NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (board, period, period_start, wave));
CREATE TABLE IF NOT EXISTS rate_hits (
  key TEXT NOT NULL, window_start BIGINT NOT NULL, n BIGINT NOT NULL,
  PRIMARY KEY (key, window_start));
SELECT pg_advisory_unlock(724917);
)";

constexpr Statement kInsertPlayer{
    "insert_player",
    "INSERT INTO players (id, token_hash, name, hidden, created_at) VALUES ($1, $2, $3, 0, $4)"};
constexpr Statement kPlayerByToken{"player_by_token",
                                   "SELECT id, name, hidden FROM players WHERE token_hash = $1"};
constexpr Statement kRename{"rename", "UPDATE players SET name = $2 WHERE id = $1"};
// RETURNING gives a row only if the player exists, which is how HidePlayer tells a missing one. A
// player already hidden matches again.
constexpr Statement kHide{"hide", "UPDATE players SET hidden = 1 WHERE id = $1 RETURNING id"};
// The columns stand in the order in which kCountDown takes its parameters.
constexpr Statement kBestsOfPlayer{
    "bests_of_player", "SELECT board, period, period_start, wave FROM bests WHERE player_id = $1"};
constexpr Statement kDeleteBestsOfPlayer{"delete_bests_of_player",
                                         "DELETE FROM bests WHERE player_id = $1"};

// ToRun reads these by position, so a column added or moved here needs the same change there.
#define KS_RUN_COLUMNS \
    "id, player_id, board, status, reason, claimed_wave, verified_wave, ranked, created_at"
constexpr Statement kRunByKey{
    "run_by_key", "SELECT " KS_RUN_COLUMNS " FROM runs WHERE player_id = $1 AND idem_key = $2"};
constexpr Statement kRunById{"run_by_id", "SELECT " KS_RUN_COLUMNS " FROM runs WHERE id = $1"};
constexpr Statement kRejected{"rejected",
                              "SELECT " KS_RUN_COLUMNS
                              " FROM runs WHERE status = 'rejected' ORDER BY created_at DESC"
                              " LIMIT $1"};
// With lease_until 0 a new run counts as expired at once, so the first worker to ask can claim it.
constexpr Statement kInsertRun{
    "insert_run",
    "INSERT INTO runs (id, player_id, idem_key, replay_hash, board, ranked, claimed_wave, replay,"
    " status, reason, created_at, lease_until, attempts)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 'pending', '', $9, 0, 0)"};
constexpr Statement kDeleteRun{"delete_run", "DELETE FROM runs WHERE id = $1 RETURNING id"};
constexpr Statement kBestsOfRun{
    "bests_of_run",
    "SELECT board, period, period_start, wave, player_id FROM bests WHERE run_id = $1"};
constexpr Statement kDeleteBestsOfRun{"delete_bests_of_run", "DELETE FROM bests WHERE run_id = $1"};
// Finds the replacement for a run being deleted. $3 leaves out that run, which is still stored
// when this is asked, and $4 to $5 is the window with its end excluded. Among equal waves the
// earliest run is taken, in line with the order of the boards.
constexpr Statement kNextBestRun{
    "next_best_run",
    "SELECT id, verified_wave, created_at FROM runs WHERE player_id = $1 AND board = $2"
    " AND status = 'verified' AND ranked = 1 AND id <> $3 AND created_at >= $4 AND created_at < $5"
    " ORDER BY verified_wave DESC, created_at ASC LIMIT 1"};

// RETURNING gives attempts after the increment, so a worker learns the number of its own claim.
// ClaimRun reads these columns by position.
#define KS_CLAIM_TAIL \
    " RETURNING id, player_id, board, claimed_wave, ranked, created_at, attempts, replay"
// The comparison with the lease is strict: a run claimed at 1000 for 60 seconds gets lease_until
// 1060 and can be taken again from 1061 on.
constexpr Statement kClaimSqlite{
    "claim_sqlite",
    "UPDATE runs SET lease_until = $2, attempts = attempts + 1 WHERE id = (SELECT id FROM runs"
    " WHERE status = 'pending' AND lease_until < $1 ORDER BY created_at LIMIT 1)" KS_CLAIM_TAIL};
// SKIP LOCKED makes a second worker pass over the row that another is just claiming and take the
// next one, where a plain FOR UPDATE would make it wait.
constexpr Statement kClaimPostgres{
    "claim_pg",
    "UPDATE runs SET lease_until = $2, attempts = attempts + 1 WHERE id = (SELECT id FROM runs"
    " WHERE status = 'pending' AND lease_until < $1 ORDER BY created_at LIMIT 1"
    " FOR UPDATE SKIP LOCKED)" KS_CLAIM_TAIL};
// attempts serves as proof of the lease. If worker A holds attempt 1, its lease expires and B
// claims the run as attempt 2, then A's late finish asks for attempts = 1 and changes no row. The
// status check likewise stops a run from being finished twice.
constexpr Statement kFinish{
    "finish_run",
    "UPDATE runs SET status = $2, reason = $3, verified_wave = $4, lease_until = 0"
    " WHERE id = $1 AND status = 'pending' AND attempts = $5 RETURNING id"};
// SQLite has no FOR UPDATE, as it locks the database and not rows; this reads the same column, so
// FinishRun can treat both results alike.
constexpr Statement kLockPlayerSqlite{"lock_player_sqlite",
                                      "SELECT hidden FROM players WHERE id = $1"};
constexpr Statement kLockPlayerPostgres{"lock_player_pg",
                                        "SELECT hidden FROM players WHERE id = $1 FOR UPDATE"};
// Improve needs only the wave; the other columns give Around the player's sort key and name.
constexpr Statement kBestOf{
    "best_of",
    "SELECT b.wave, b.neg_wave, b.achieved_at, p.name FROM bests b JOIN players p"
    " ON p.id = b.player_id WHERE b.board = $1 AND b.period = $2 AND b.period_start = $3"
    " AND b.player_id = $4"};
constexpr Statement kInsertBest{
    "insert_best",
    "INSERT INTO bests (board, period, period_start, player_id, wave, neg_wave, run_id,"
    " achieved_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"};
// The parameters are numbered as in kInsertBest, so Improve can pass one vector to either.
constexpr Statement kUpdateBest{
    "update_best",
    "UPDATE bests SET wave = $5, neg_wave = $6, run_id = $7, achieved_at = $8"
    " WHERE board = $1 AND period = $2 AND period_start = $3 AND player_id = $4"};
constexpr Statement kCountUp{
    "count_up",
    "INSERT INTO wave_counts (board, period, period_start, wave, n) VALUES ($1, $2, $3, $4, 1)"
    " ON CONFLICT (board, period, period_start, wave) DO UPDATE SET n = wave_counts.n + 1"};
// A count that falls to 0 keeps its row, which adds nothing to the sum in kAhead.
constexpr Statement kCountDown{
    "count_down",
    "UPDATE wave_counts SET n = n - 1"
    " WHERE board = $1 AND period = $2 AND period_start = $3 AND wave = $4"};
constexpr Statement kAhead{"ahead",
                           "SELECT COALESCE(SUM(n), 0) FROM wave_counts"
                           " WHERE board = $1 AND period = $2 AND period_start = $3 AND wave > $4"};
// Takes up $1 to $3, so the statements built on it number their own parameters from $4. ToEntry
// reads the four columns by position.
#define KS_ENTRY_COLUMNS                                             \
    "SELECT b.player_id, p.name, b.wave, b.achieved_at FROM bests b" \
    " JOIN players p ON p.id = b.player_id"                          \
    " WHERE b.board = $1 AND b.period = $2 AND b.period_start = $3"
constexpr Statement kTop{
    "top", KS_ENTRY_COLUMNS " ORDER BY b.neg_wave, b.achieved_at, b.player_id LIMIT $4 OFFSET $5"};
// Row values compare from left to right. For a player at (-12, 500, 'b'), an entry (-15, 900, 'a')
// is smaller by its first part and (-12, 400, 'c') by its earlier time, so both stand above. The
// descending order makes LIMIT keep the nearest entries and not the top of the board, which leaves
// Around to turn them round.
constexpr Statement kAbove{
    "above", KS_ENTRY_COLUMNS
    " AND (b.neg_wave, b.achieved_at, b.player_id) < ($4, $5, $6)"
    " ORDER BY b.neg_wave DESC, b.achieved_at DESC, b.player_id DESC LIMIT $7"};
constexpr Statement kBelow{"below", KS_ENTRY_COLUMNS
                           " AND (b.neg_wave, b.achieved_at, b.player_id) > ($4, $5, $6)"
                           " ORDER BY b.neg_wave, b.achieved_at, b.player_id LIMIT $7"};
// Insert and increment are one statement, so two requests at the same moment cannot both read the
// old count. The n returned includes this hit.
constexpr Statement kHit{
    "hit",
    "INSERT INTO rate_hits (key, window_start, n) VALUES ($1, $2, 1)"
    " ON CONFLICT (key, window_start) DO UPDATE SET n = rate_hits.n + 1 RETURNING n"};
constexpr Statement kForgetHits{"forget_hits", "DELETE FROM rate_hits WHERE window_start < $1"};
constexpr Statement kRunsSince{
    "runs_since", "SELECT COUNT(*) FROM runs WHERE player_id = $1 AND created_at >= $2"};

RunRecord ToRun(const Row& r) {
    RunRecord run;
    run.id = r.Text(0);
    run.playerId = r.Text(1);
    run.board = r.Text(2);
    run.status = r.Text(3);
    run.reason = r.Text(4);
    run.claimedWave = r.Int(5);
    // verified_wave is null while a run is pending and after a rejection; the optional then stays
    // empty, so that it cannot be mistaken for wave 0.
    if (!r.Null(6)) run.verifiedWave = r.Int(6);
    run.ranked = r.Int(7) != 0;
    run.createdAt = r.Int(8);
    return run;
}

// The rank is not in the row: it stays 0 until Rank fills it in.
BoardEntry ToEntry(const Row& r) {
    BoardEntry e;
    e.playerId = r.Text(0);
    e.name = r.Text(1);
    e.wave = r.Int(2);
    e.at = r.Int(3);
    return e;
}

// One finished run is tried in each of these windows and may improve some and not others, for
// example today's best but not the all-time one.
const Period kPeriods[] = {Period::Daily, Period::Weekly, Period::All};

// Puts `wave` from `runId` on the player's place of one window when it beats what is there.
void Improve(Connection& c, const std::string& board, Period p, std::int64_t start,
             const std::string& playerId, std::int64_t wave, const std::string& runId,
             std::int64_t at) {
    const std::string period = PeriodName(p);
    const Rows had = c.Run(kBestOf, {board, period, start, playerId});
    // Every write to bests takes its values from here, which keeps neg_wave equal to -wave; the
    // board order rests on the one and the ranks on the other.
    const std::vector<Value> place{board, period, start, playerId, wave, -wave, runId, at};
    if (had.empty()) {
        c.Run(kInsertBest, place);
    } else {
        const std::int64_t old = had[0].Int(0);
        if (wave <= old) return;  // keep-best: an equal wave keeps the earlier run
        c.Run(kUpdateBest, place);
        // The player leaves the old wave's count before joining the new one. Going from 12 to 15
        // takes one from the count of 12 and adds one to that of 15, so the total still equals the
        // number of places.
        c.Run(kCountDown, {board, period, start, old});
    }
    // Reached only when a place was inserted or raised. Were it run for an equal wave too, the
    // player would be counted twice.
    c.Run(kCountUp, {board, period, start, wave});
}

}  // namespace

Store::Store(std::string db, std::size_t connections) : pool_(std::move(db), connections) {}

void Store::Migrate() {
    pool_.With([&](Connection& c) {
        // The script goes to one connection as a whole. PostgreSQL ties an advisory lock to its
        // session, so the unlock at the end has to come from the connection that took it.
        c.Script(engine() == Engine::SQLite ? kSqliteSchema : kPostgresSchema);
        return 0;
    });
}

// Returns false when the id or the token hash is already taken, without telling which; any other
// database error goes on to the caller.
bool Store::CreatePlayer(const Player& p, const std::string& tokenHash, std::int64_t now) {
    try {
        pool_.With([&](Connection& c) {
            return c.Run(kInsertPlayer, {p.id, tokenHash, p.name, now});
        });
        return true;
    } catch (const DbError& e) {
        if (e.kind == DbError::Kind::Unique) return false;
        throw;
    }
}

std::optional<Player> Store::PlayerByTokenHash(const std::string& tokenHash) {
    const Rows rows = pool_.With([&](Connection& c) { return c.Run(kPlayerByToken, {tokenHash}); });
    if (rows.empty()) return std::nullopt;
    // A hidden player is still found, with the flag set; it is for the caller to decide what that
    // means.
    return Player{rows[0].Text(0), rows[0].Text(1), rows[0].Int(2) != 0};
}

void Store::Rename(const std::string& playerId, const std::string& name) {
    pool_.With([&](Connection& c) { return c.Run(kRename, {playerId, name}); });
}

bool Store::HidePlayer(const std::string& playerId) {
    return pool_.With(
        [&](Connection& c) {
            if (c.Run(kHide, {playerId}).empty()) return false;
            // The places have to be read before they are deleted, as they tell which counts to
            // lower. Hiding a player a second time finds no places, so nothing is counted down
            // twice.
            for (const Row& b : c.Run(kBestsOfPlayer, {playerId}))
                c.Run(kCountDown, {b.Text(0), b.Text(1), b.Int(2), b.Int(3)});
            c.Run(kDeleteBestsOfPlayer, {playerId});
            return true;
        },
        true);
}

// Sets `stored` for New and Resent and leaves it untouched for Duplicate. A resend is known by
// player and key alone: the first run is handed back even if the rest of the new request differs.
Store::Added Store::AddRun(const NewRun& run, std::int64_t now, RunRecord& stored) {
    if (auto had = RunByKey(run.playerId, run.idempotencyKey)) {
        stored = *had;
        return Added::Resent;
    }
    RunRecord r;
    r.id = RandomHex(16);
    try {
        pool_.With([&](Connection& c) {
            return c.Run(kInsertRun, {r.id, run.playerId, run.idempotencyKey, run.replayHash,
                                      run.board, std::int64_t{run.ranked ? 1 : 0}, run.claimedWave,
                                      run.replayBase64, now});
        });
    } catch (const DbError& e) {
        // The error does not say which unique rule was broken, the one on player and key or the
        // one on the replay hash. Looking up the key again settles it: a run found there means a
        // resend, none means that the replay itself is stored already, perhaps by another player.
        if (e.kind != DbError::Kind::Unique) throw;
        // A resend that raced its first sending, or a replay stored before.
        if (auto had = RunByKey(run.playerId, run.idempotencyKey)) {
            stored = *had;
            return Added::Resent;
        }
        return Added::Duplicate;
    }
    // The record is put together from the input and not read back, so it must agree with the
    // literals in kInsertRun: status 'pending', an empty reason and no verified wave.
    r.playerId = run.playerId;
    r.board = run.board;
    r.status = "pending";
    r.claimedWave = run.claimedWave;
    r.ranked = run.ranked;
    r.createdAt = now;
    stored = r;
    return Added::New;
}

std::optional<RunRecord> Store::RunByKey(const std::string& playerId, const std::string& key) {
    const Rows rows = pool_.With([&](Connection& c) { return c.Run(kRunByKey, {playerId, key}); });
    if (rows.empty()) return std::nullopt;
    return ToRun(rows[0]);
}

std::optional<RunRecord> Store::RunById(const std::string& id) {
    const Rows rows = pool_.With([&](Connection& c) { return c.Run(kRunById, {id}); });
    if (rows.empty()) return std::nullopt;
    return ToRun(rows[0]);
}

std::vector<RunRecord> Store::Rejected(std::int64_t limit) {
    const Rows rows = pool_.With([&](Connection& c) { return c.Run(kRejected, {limit}); });
    std::vector<RunRecord> runs;
    for (const Row& r : rows) runs.push_back(ToRun(r));
    return runs;
}

// Gives each place the run held to the player's next best run, if there is one, and removes the
// run last. A run that holds no place is simply deleted.
bool Store::DeleteRun(const std::string& id) {
    return pool_.With(
        [&](Connection& c) {
            const Rows places = c.Run(kBestsOfRun, {id});
            // Must come before Improve. If the deleted run had wave 20 and the next best has 17,
            // Improve would see 17 <= 20 and return; with the place gone it inserts 17.
            c.Run(kDeleteBestsOfRun, {id});
            for (const Row& b : places) {
                const std::string board = b.Text(0);
                const std::string period = b.Text(1);
                const std::int64_t start = b.Int(2);
                const std::string playerId = b.Text(4);
                c.Run(kCountDown, {board, period, start, b.Int(3)});
                const Period p = PeriodNamed(period).value_or(Period::All);
                // A period without an end gets the largest integer as its bound, so that all later
                // runs fall inside.
                const std::int64_t end = PeriodEnd(p, start).value_or(INT64_MAX);
                const Rows next = c.Run(kNextBestRun, {playerId, board, id, start, end});
                if (!next.empty())
                    Improve(c, board, p, start, playerId, next[0].Int(1), next[0].Text(0),
                            next[0].Int(2));
            }
            return !c.Run(kDeleteRun, {id}).empty();
        },
        true);
}

// Returns nullopt when no pending run has an expired lease. The attempt in the result must come
// back unchanged to FinishRun, which knows the lease by it.
std::optional<ClaimedRun> Store::ClaimRun(std::int64_t now, std::int64_t leaseSeconds) {
    const Statement& claim = engine() == Engine::SQLite ? kClaimSqlite : kClaimPostgres;
    const Rows rows = pool_.With(
        [&](Connection& c) {
            return c.Run(claim, {now, now + leaseSeconds});
        },
        true);
    if (rows.empty()) return std::nullopt;
    const Row& r = rows[0];
    return ClaimedRun{r.Text(0),     r.Text(1), r.Text(2), r.Int(3),
                      r.Int(4) != 0, r.Int(5),  r.Int(6),  r.Text(7)};
}

bool Store::FinishRun(const ClaimedRun& run, bool verified, std::int64_t wave,
                      const std::string& reason) {
    // Improve reads a place and then writes it. Without the lock, two runs of one player could
    // both read the same old wave and count it down twice. HidePlayer updates this same row, so on
    // PostgreSQL a hide and a finish take turns as well.
    const Statement& lock = engine() == Engine::SQLite ? kLockPlayerSqlite : kLockPlayerPostgres;
    return pool_.With(
        [&](Connection& c) {
            // The player's row first: two runs of one player finish one after the other.
            const Rows player = c.Run(lock, {run.playerId});
            // The verified wave, or null for a rejected run (set after the vector is made:
            // GCC 12 at -O2 warns of a variant built in a conditional as maybe uninitialised).
            std::vector<Value> finish{run.id, std::string(verified ? "verified" : "rejected"),
                                      reason, nullptr, run.attempt};
            if (verified) finish[3] = wave;
            // The run is closed before the boards are touched, so a worker that lost its lease
            // returns here without having changed a place or a count.
            if (c.Run(kFinish, finish).empty()) return false;
            const bool hidden = player.empty() || player[0].Int(0) != 0;
            // Window and time come from when the run was stored, not from when it was verified. A
            // run sent just before midnight and verified after it still counts for the earlier
            // day, and kNextBestRun picks by the same time.
            if (verified && run.ranked && !hidden)
                for (Period p : kPeriods)
                    Improve(c, run.board, p, PeriodStart(p, run.createdAt), run.playerId, wave,
                            run.id, run.createdAt);
            return true;
        },
        true);
}

std::int64_t Store::Hit(const std::string& key, std::int64_t now, std::int64_t windowSeconds) {
    // Rounds down to the start of the window: with 60-second windows, 125 gives 125 - 5 = 120, and
    // so does every time from 120 to 179. windowSeconds must not be 0. Rows are told apart by key
    // and start alone, so two window lengths need different keys.
    const std::int64_t start = now - now % windowSeconds;
    const Rows rows = pool_.With([&](Connection& c) { return c.Run(kHit, {key, start}); }, true);
    return rows.empty() ? 0 : rows[0].Int(0);
}

void Store::ForgetOldHits(std::int64_t before) {
    pool_.With([&](Connection& c) { return c.Run(kForgetHits, {before}); });
}

std::int64_t Store::RunsSince(const std::string& playerId, std::int64_t since) {
    const Rows rows = pool_.With([&](Connection& c) {
        return c.Run(kRunsSince, {playerId, since});
    });
    return rows.empty() ? 0 : rows[0].Int(0);
}

// Needs only a wave, not a player, so it also answers where a wave that is not on the board would
// stand.
std::int64_t Store::RankOf(const std::string& board, Period p, std::int64_t start,
                           std::int64_t wave) {
    const Rows rows = pool_.With([&](Connection& c) {
        return c.Run(kAhead, {board, std::string(PeriodName(p)), start, wave});
    });
    // COALESCE in kAhead turns an empty sum into 0, so the highest wave and an empty board both
    // give rank 1.
    return 1 + (rows.empty() ? 0 : rows[0].Int(0));
}

namespace {
// Ranks entries in board order: equal waves share a rank, as many ahead as have more.
void Rank(Store& store, const std::string& board, Period p, std::int64_t start,
          std::vector<BoardEntry>& entries) {
    // Waves 9, 7, 7, 5 at the top of a board get ranks 1, 2, 2, 4. The first entry is always
    // looked up, which keeps the ranks right on a page that starts further down.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && entries[i].wave == entries[i - 1].wave)
            entries[i].rank = entries[i - 1].rank;
        else
            entries[i].rank = store.RankOf(board, p, start, entries[i].wave);
    }
}
}  // namespace

std::vector<BoardEntry> Store::Top(const std::string& board, Period p, std::int64_t start,
                                   std::int64_t limit, std::int64_t offset) {
    const Rows rows = pool_.With([&](Connection& c) {
        return c.Run(kTop, {board, std::string(PeriodName(p)), start, limit, offset});
    });
    std::vector<BoardEntry> entries;
    for (const Row& r : rows) entries.push_back(ToEntry(r));
    // RankOf takes a connection from the pool itself, so the ranking waits until the callback
    // above has given its own back.
    Rank(*this, board, p, start, entries);
    return entries;
}

std::optional<BoardEntry> Store::Around(const std::string& board, Period p, std::int64_t start,
                                        const std::string& playerId, std::int64_t around,
                                        std::vector<BoardEntry>& entries) {
    const std::string period = PeriodName(p);
    entries.clear();
    std::optional<BoardEntry> me;
    pool_.With([&](Connection& c) {
        const Rows mine = c.Run(kBestOf, {board, period, start, playerId});
        if (mine.empty()) return 0;
        const Row& m = mine[0];
        // The wave is left out on purpose: the values follow the parameters of kAbove and kBelow,
        // with neg_wave, time and player id as the sort key and `around` as the limit on each
        // side.
        const std::vector<Value> from{board, period, start, m.Int(1), m.Int(2), playerId, around};
        Rows above = c.Run(kAbove, from);
        // The rows come nearest first; walking them backwards gives board order, which Rank needs
        // to see equal waves side by side.
        for (auto it = above.rbegin(); it != above.rend(); ++it) entries.push_back(ToEntry(*it));
        BoardEntry self;
        self.playerId = playerId;
        self.wave = m.Int(0);
        self.at = m.Int(2);
        self.name = m.Text(3);
        entries.push_back(self);
        for (const Row& r : c.Run(kBelow, from)) entries.push_back(ToEntry(r));
        return 0;
    });
    // With a place there is at least the player's own entry, so an empty list means that they are
    // not on this board, as is the case for a hidden player.
    if (entries.empty()) return std::nullopt;
    Rank(*this, board, p, start, entries);
    // Copied only after Rank has run; an earlier copy would carry rank 0.
    for (BoardEntry& e : entries)
        if (e.playerId == playerId) me = e;
    return me;
}

}  // namespace server
