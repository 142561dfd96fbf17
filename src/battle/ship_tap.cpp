/*
 * Turns a press on the field into a choice of ship: Tap converts the press point to world
 * coordinates, asks ShipNear for a ship and records the choice before making it. What is recorded
 * is the ship's place in the registry, which the replay feed turns back into a ship with AtPlace.
 */
#include "battle/ship_tap.hpp"

#include <limits>

#include "battle/battle_setup.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

using namespace platform;

Wordship* ShipNear(Vec2 at) {
    Wordship* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : WordshipsManager::words) {
        Wordship* ship = ref.get();
        if (!ship || ship->word.empty()) continue;
        // The nearer of body and label counts: a ship 2 units away whose label is 0.5 away is
        // within the reach of 0.75.
        float d = (ship->transform().position().xy() - at).Length();
        if (const Canvas* label = ship->canvas.get())
            d = std::min(d, (label->transform().position().xy() - at).Length());
        if (d <= ShipTap::kReach && d < best) {
            best = d;
            nearest = ship;
        }
    }
    return nearest;
}

void ShipTap::Tap() {
    const Camera* view = camera.get();
    const GameObject* keys = keyboard.get();
    if (!view || !keys || !keys->activeInHierarchy()) return;
    const Vec3 at = view->CanvasToWorld(engine().ui().lastPressPoint());
    if (Wordship* ship = ShipNear(at.xy())) {
        BattleSetup::RecordChoice(engine(), WordshipsManager::PlaceOf(*ship));
        WordshipsManager::Choose(*ship);
    }
}
