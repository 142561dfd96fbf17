// The finite levels of the play tab, easiest first. The first one starts a battle with the
// battle state's process-start values; the endless entry takes its spawn values too, so a
// fresh endless battle and level 1 begin alike.
#pragma once

#include <array>
#include <cstdint>

struct LevelParams {
    std::int32_t waveNum;
    std::int32_t wordshipCount;
    std::int32_t wordshipPackCount;
    float spawnTimer;
    float wordshipSpeed;
    float wordshipSpeedFactor;
};

// Later levels send bigger, faster packs more often; every level plays waves 1 to 5.
inline constexpr std::array<LevelParams, 6> kLevels{{
    {1, 5, 2, 7.0f, 0.6f, 0.1f},
    {1, 6, 2, 6.5f, 0.7f, 0.1f},
    {1, 7, 2, 6.0f, 0.8f, 0.12f},
    {1, 8, 3, 5.5f, 0.9f, 0.12f},
    {1, 9, 3, 5.0f, 1.0f, 0.15f},
    {1, 10, 3, 4.5f, 1.1f, 0.15f},
}};

inline constexpr const LevelParams& kFirstLevel = kLevels[0];
