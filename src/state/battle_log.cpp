#include "state/battle_log.hpp"

#include "state/arg.hpp"

int BattleLog::nextLevel = 0;
std::vector<BattleRecord> BattleLog::battles;

void BattleLog::BeginBattle() {
    BattleRecord r;
    r.level = nextLevel;
    r.infinityMode = Arg::battle.infinityMode;
    r.waveReached = Arg::battle.waveNum;
    battles.push_back(r);
}

BattleRecord& BattleLog::Current() {
    static BattleRecord scratch;
    if (battles.empty()) {
        scratch = {};
        return scratch;
    }
    return battles.back();
}

void BattleLog::Reset() {
    nextLevel = 0;
    battles.clear();
}
