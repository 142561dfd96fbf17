// A big, slow ship (half the ordinary speed) that launches an ordinary ship beside itself
// every 5 seconds for as long as it lives.
#pragma once

#include "battle/wordship.hpp"

class BigWordship : public Wordship {
public:
    static constexpr float kLaunchSeconds = 5;

    /// The ordinary ship it launches.
    platform::Template wordship;

    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void LaunchLoop();
};
