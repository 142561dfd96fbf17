/*
 * Sets the mark both ways, so it also goes when the level is not stored as cleared.
 */
#include "menus/cleared_mark.hpp"

#include "platform/engine.hpp"
#include "state/cleared_levels.hpp"

void ClearedMark::OnAppear() {
    if (auto* m = mark.get()) m->SetActive(cleared_levels::IsCleared(engine().prefs(), level));
}
