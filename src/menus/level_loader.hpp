// A level button's parameters: LoadLevel starts a battle with them.
#pragma once

#include "platform/object.hpp"
#include "state/battle_state.hpp"

class LevelLoader : public platform::Component {
public:
    BattleStart start;
    /// The level's number as the menu shows it; 0 for none.
    int levelNumber = 0;

    /// A fresh battle: 3 lives, coin level 1, nothing earned yet, `start`'s spawn
    /// parameters; then the battle scene. The hit streak carries over.
    void LoadLevel();
};
