#include "battle/big_wordship.hpp"

#include "battle/battle_field.hpp"

using namespace platform;

void BigWordship::OnStart() { LaunchLoop(); }

void BigWordship::OnPhysicsStep() {
    if (HoldForPause()) return;
    Descend(speed * 0.5f);
}

void BigWordship::LaunchLoop() {
    launch_.Start(*this, kLaunchSeconds, [this] {
        // Launched down its own column, below its word, so the two words never meet: the
        // launched ship is the faster one.
        const Vec3 at = transform().position();
        if (wordship) {
            const float y = at.y - kLaunchDrop;
            GameObject& obj = engine().Instantiate(wordship, {at.x, y, 0});
            if (auto* ship = obj.GetComponent<Wordship>()) {
                battle_field::PlaceInLane(*ship, at.x, battle_field::BigColumnWidth(), 0, y);
            }
        }
        LaunchLoop();
    });
}
