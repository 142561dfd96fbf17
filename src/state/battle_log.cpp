/*
 * Keeps the run's battle records in the game session: BeginBattle opens one from the state in
 * Arg::battle, which must be set by then, and the battle code writes into the last one through
 * Current.
 */
#include "state/battle_log.hpp"

#include "state/arg.hpp"
#include "state/game_session.hpp"

namespace {

// The log's part of the game session.
struct Log {
    std::vector<BattleRecord> battles;
    BattleRecord scratch;
    bool keepEveryBattle = false;
};

Log& L() { return GameSession::Part<Log>(); }

}  // namespace

const std::vector<BattleRecord>& BattleLog::battles() { return L().battles; }

void BattleLog::KeepEveryBattle(bool keep) { L().keepEveryBattle = keep; }

void BattleLog::BeginBattle() {
    Log& log = L();
    if (!log.battles.empty()) {
        // The battle before is over: what no report reads goes.
        BattleRecord& last = log.battles.back();
        last.typing.missedWords.clear();
        // Trimmed before the new record goes in: with 16 kept, the oldest leaves and the push
        // below brings the count back to 16.
        if (!log.keepEveryBattle && log.battles.size() >= kKeptBattles)
            log.battles.erase(log.battles.begin());
    }
    BattleRecord r;
    r.level = Arg::battle.level;
    r.infinityMode = Arg::battle.infinityMode;
    r.waveReached = Arg::battle.waveNum;
    log.battles.push_back(r);
}

BattleRecord& BattleLog::Current() {
    Log& log = L();
    if (log.battles.empty()) {
        // Wiped on each call, so counts made with no battle open do not add up.
        log.scratch = {};
        return log.scratch;
    }
    return log.battles.back();
}

void BattleLog::Reset() { L() = Log{}; }
