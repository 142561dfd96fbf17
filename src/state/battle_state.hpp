// The running battle's state, and the spawn parameters a battle starts with. Every default
// is written here once: a fresh process, a level button, a restart and the endless entry
// all start from these types, so resetting the battle is one assignment.
#pragma once

#include <cstdint>

/// The spawn parameters a battle starts with (a level's, a restart's, the endless entry's).
/// The defaults are the first level's and the battle state's at process start.
struct BattleStart {
    bool infinityMode = false;
    std::int32_t waveNum = 1;
    std::int32_t wordshipCount = 5;  ///< may go negative while a battle runs
    std::int32_t wordshipPackCount = 2;
    float spawnTimer = 7.0f;
    float wordshipSpeed = 0.6f;
    float wordshipSpeedFactor = 0.1f;
    /// The training battle: short words only, and no big ship opens a wave.
    bool training = false;
};

/// The running battle: its spawn parameters (the wave director grows them wave by wave)
/// and the counters of play. Process-wide, never persisted.
struct BattleState : BattleStart {
    /// The finite level being played, as the menu numbers it; 0 for the endless battle and
    /// for a battle not started from a level.
    std::int32_t level = 0;
    std::int32_t health = 3;
    /// Set when a finite battle completed its last wave with lives left.
    bool won = false;
    std::int32_t hitsRow = 0;
    std::int32_t coinLevel = 1;
    /// Not 0: a battle entered without a level start keeps what is there, 4000 at first.
    std::int32_t coinsInLevel = 4000;

    /// The spawn parameters this battle started with, as far as they still stand.
    const BattleStart& SpawnParameters() const { return *this; }

    /// A fresh battle after `previous`: 3 lives, coin level 1, nothing earned yet and
    /// `start`'s spawn parameters. The hit streak carries over.
    static BattleState Fresh(const BattleStart& start, const BattleState& previous) {
        BattleState fresh{start};
        fresh.hitsRow = previous.hitsRow;
        fresh.coinsInLevel = 0;
        return fresh;
    }
};
