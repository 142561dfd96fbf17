// The finite levels of the play tab, easiest first. The first one is BattleStart's defaults
// (the battle state's process-start values); the endless entry takes its spawn values too,
// so a fresh endless battle and level 1 begin alike.
#pragma once

#include <array>

#include "state/battle_state.hpp"

// Later levels send bigger, faster packs more often; every level plays waves 1 to 5.
inline constexpr std::array<BattleStart, 6> kLevels{{
    BattleStart{},  // 5 ships in packs of 2 every 7 s at speed 0.6, +0.1 a wave
    {false, 1, 6, 2, 6.5f, 0.7f, 0.1f},
    {false, 1, 7, 2, 6.0f, 0.8f, 0.12f},
    {false, 1, 8, 3, 5.5f, 0.9f, 0.12f},
    {false, 1, 9, 3, 5.0f, 1.0f, 0.15f},
    {false, 1, 10, 3, 4.5f, 1.1f, 0.15f},
}};

inline constexpr const BattleStart& kFirstLevel = kLevels[0];

// The training battle, before level 1: one slow ship at a time carrying a short word, so
// that a beginner at a key a second wins it; five waves like every level, each a ship
// longer and a little faster, and no big ship.
inline constexpr BattleStart kTraining{
    .infinityMode = false,
    .waveNum = 1,
    .wordshipCount = 3,
    .wordshipPackCount = 1,
    .spawnTimer = 7.5f,
    .wordshipSpeed = 0.3f,
    .wordshipSpeedFactor = 0.02f,
    .training = true,
};
