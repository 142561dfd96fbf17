/*
 * Marks the hint as shown the moment it appears, so a battle left early still uses it up, then
 * hides it on the timer or the first target.
 */
#include "battle/first_battle_hint.hpp"

#include "battle/wordships_manager.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"

using namespace platform;

void FirstBattleHint::OnStart() {
    Prefs& prefs = engine().prefs();
    if (prefs.Get(kPrefsKey).has_value()) {
        gameObject().SetActive(false);
        return;
    }
    prefs.Set(kPrefsKey, "shown");
    StartRoutine(kShowSeconds, [this] { gameObject().SetActive(false); });
}

void FirstBattleHint::OnFrame() {
    if (WordshipsManager::activeWordship) gameObject().SetActive(false);
}
