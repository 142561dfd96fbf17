// What happened in each battle of this run, for the run report: the battle code counts
// shells, hits and losses here. Kept in the game session (state/game_session.hpp). Nothing
// grows with play: a run keeps its last kKeptBattles battles, or every battle when its
// report will list them (KeepEveryBattle), and of a battle that is over only what the
// report reads.
#pragma once

#include <cstdint>
#include <vector>

#include "state/typing_figures.hpp"

struct BattleRecord {
    int level = 0;  ///< the level button's number; 0 when not known (the endless entry)
    bool infinityMode = false;
    int waveReached = 0;
    bool gameOver = false;
    /// A finite battle that completed its last wave with lives left.
    bool won = false;
    std::int32_t coinsInLevelAtGameOver = 0;
    std::int32_t coinsBanked = 0;
    /// The coins the HUD showed when the game-over panel appeared.
    std::int32_t coinsOnHud = 0;
    int shellsFired = 0;
    int hits = 0;
    int misses = 0;
    int misfires = 0;
    int shipsDestroyed = 0;
    int livesLost = 0;
    TypingFigures typing;  ///< filled in at the battle's end
};

class BattleLog {
public:
    /// Battles kept when no report asks for every one.
    static constexpr std::size_t kKeptBattles = 16;

    /// The battles kept, oldest first; the last is the one being played.
    static const std::vector<BattleRecord>& battles();
    /// Every battle of the run is kept (a run that writes a report).
    static void KeepEveryBattle(bool keep);
    /// Opens the record of a battle that starts now.
    static void BeginBattle();
    /// The battle being played; a scratch record when none was begun.
    static BattleRecord& Current();
    /// This session's log starts over: no battle.
    static void Reset();
};
