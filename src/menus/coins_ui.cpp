/*
 * Rewrites the label from the coin count every physics step, so no purchase has to notify it.
 */
#include "menus/coins_ui.hpp"

#include <string>

#include "state/arg.hpp"

void CoinsUI::OnStart() { t.Reset(gameObject().GetComponent<platform::Label>()); }

void CoinsUI::OnPhysicsStep() {
    if (t) t->text = std::to_string(Arg::storage.coins) + "$";
}
