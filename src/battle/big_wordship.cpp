#include "battle/big_wordship.hpp"

using namespace platform;

void BigWordship::OnStart() { LaunchLoop(); }

void BigWordship::OnPhysicsStep() { Descend(speed * 0.5f); }

void BigWordship::LaunchLoop() {
    StartRoutine(kLaunchSeconds, [this] {
        const Vec3 at = transform().position();
        if (wordship) engine().Instantiate(wordship, {at.x + 1.2f, at.y, 0});
        LaunchLoop();
    });
}
