/*
 * Hides the battle's keys once typing is noticed and sizes them for the screen. The count of typed
 * keys, compared once a frame, triggers the fold, and the stored choice decides how the next
 * battle starts.
 */
#include "content/keyboard_fold.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/screen_shape.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/keyboard_width.hpp"

using namespace platform;

namespace {
// Far below the screen: drawn nowhere, tapped nowhere.
constexpr float kAway = 4000;
}  // namespace

void KeyboardFold::OnStart() {
    // Starting from the current count keeps letters typed before this battle from folding the keys
    // at once.
    typedSeen_ = engine().ui().typedKeys();
    const std::string stored = engine().prefs().GetString(kPrefsKey);
    keepShown_ = stored == "shown";
    Show(stored != "folded");
}

void KeyboardFold::Fold() {
    if (folded_) return;
    Show(false);
    engine().prefs().Set(kPrefsKey, "folded");
}

void KeyboardFold::Unfold() {
    keepShown_ = true;
    Show(true);
    engine().prefs().Set(kPrefsKey, "shown");
}

// The panel stays active and is only moved by a single animation key; clearing the keys drops that
// shift.
void KeyboardFold::Show(bool keys) {
    folded_ = !keys;
    if (GameObject* p = panel.get()) {
        auto* away = p->GetComponent<UiAnimation>();
        if (!away) away = &p->AddComponent<UiAnimation>();
        away->keys.clear();
        if (folded_) away->keys.push_back({0, 1, 0, {0, kAway}});
    }
}

void KeyboardFold::WidenForLandscape(GameObject& keys) {
    // Phones held sideways have room for keys twice as wide as the 9:16 board's.
    constexpr float kMostWidening = 2.4f, kUsedWidth = 0.94f;
    float widen = 1;
    if (engine().screenShape().landscape()) {
        // The area's own scale multiplies the width again, so it is divided out: a canvas 2600
        // wide at scale 1.3 leaves 2600 × 0.94 / 1.3 = 1880.
        const float room =
            engine().screenShape().canvasSize().x * kUsedWidth / std::max(0.1f, landscapeScale);
        widen = std::clamp(room / keyboard_width::kFullWidth, 1.0f, kMostWidening);
    }
    keyboard_width::Apply(keys, Arg::storage.keyboardScaleX * widen);
}

void KeyboardFold::OnLateFrame() {
    const std::uint64_t typed = engine().ui().typedKeys();
    // The count is taken over even when the player keeps the keys shown.
    if (typed != typedSeen_) {
        typedSeen_ = typed;
        if (!keepShown_) Fold();
    }
    GameObject* keys = panel.get();
    if (!keys) return;
    WidenForLandscape(*keys);
    // The button goes with the keys: not during the pause or after the battle.
    if (GameObject* b = unfoldButton.get();
        b && b->activeSelf() != (folded_ && keys->activeInHierarchy()))
        b->SetActive(folded_ && keys->activeInHierarchy());
}
