// A level button's parameters: LoadLevel starts a battle with them.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

class LevelLoader : public platform::Component {
public:
    bool infinityMode = false;
    std::int32_t waveNum = 1;
    std::int32_t wordshipCount = 5;
    std::int32_t wordshipPackCount = 2;
    float spawnTimer = 7;
    float wordshipSpeed = 0.6f;
    float wordshipSpeedFactor = 0.1f;
    /// The level's number as the menu shows it (for the run report); 0 for none.
    int levelNumber = 0;

    /// A fresh battle: 3 lives, coin level 1, nothing earned yet, this button's spawn
    /// parameters; then the battle scene. The hit streak carries over.
    void LoadLevel();
};
