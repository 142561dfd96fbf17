// A big, slow ship (half the ordinary speed) that launches an ordinary ship below itself
// every 5 seconds for as long as it lives.
#pragma once

#include "battle/battle_clock.hpp"
#include "battle/wordship.hpp"

class BigWordship : public Wordship {
public:
    static constexpr float kLaunchSeconds = 5;
    /// How far below the big ship a launched ship appears, world units: clear of its word.
    static constexpr float kLaunchDrop = 0.95f;

    /// The ordinary ship it launches.
    platform::Template wordship;

    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void LaunchLoop();
    BattleTimer launch_;
};
