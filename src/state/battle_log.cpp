/*
 * Appends a record per battle, filled from Arg::battle as it stands at that moment.
 */
#include "state/battle_log.hpp"

#include "state/arg.hpp"

std::vector<BattleRecord> BattleLog::battles;

void BattleLog::BeginBattle() {
    BattleRecord r;
    r.level = Arg::battle.level;
    r.infinityMode = Arg::battle.infinityMode;
    r.waveReached = Arg::battle.waveNum;
    battles.push_back(r);
}

BattleRecord& BattleLog::Current() {
    static BattleRecord scratch;
    // With no battle begun, writes land in a scratch record wiped on each call.
    if (battles.empty()) {
        scratch = {};
        return scratch;
    }
    return battles.back();
}

void BattleLog::Reset() { battles.clear(); }
