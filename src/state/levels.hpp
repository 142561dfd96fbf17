// The finite levels of the play tab, easiest first. The first one is BattleStart's defaults
// (the battle state's process-start values); the endless entry takes its spawn values too,
// so a fresh endless battle and level 1 begin alike.
#pragma once

#include <array>

#include "state/battle_state.hpp"

// Later levels send bigger, faster packs more often; every level plays waves 1 to 5 (each
// starts at wave 1, not endless).
inline constexpr std::array<BattleStart, 6> kLevels{{
    BattleStart{},  // 5 ships in packs of 2 every 7 s at speed 0.6, +0.1 a wave
    {.wordshipCount = 6,
     .wordshipPackCount = 2,
     .spawnTimer = 6.5f,
     .wordshipSpeed = 0.7f,
     .wordshipSpeedFactor = 0.1f},
    {.wordshipCount = 7,
     .wordshipPackCount = 2,
     .spawnTimer = 6.0f,
     .wordshipSpeed = 0.8f,
     .wordshipSpeedFactor = 0.12f},
    {.wordshipCount = 8,
     .wordshipPackCount = 3,
     .spawnTimer = 5.5f,
     .wordshipSpeed = 0.9f,
     .wordshipSpeedFactor = 0.12f},
    {.wordshipCount = 9,
     .wordshipPackCount = 3,
     .spawnTimer = 5.0f,
     .wordshipSpeed = 1.0f,
     .wordshipSpeedFactor = 0.15f},
    {.wordshipCount = 10,
     .wordshipPackCount = 3,
     .spawnTimer = 4.5f,
     .wordshipSpeed = 1.1f,
     .wordshipSpeedFactor = 0.15f},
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
