#include "content/keyboard_fold.hpp"

#include <algorithm>

#include "battle/keyboard_width.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/screen_shape.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"

using namespace platform;

namespace {
// Far below the screen: drawn nowhere, tapped nowhere.
constexpr float kAway = 4000;
// Left under the base's line when folded, for its landing pad.
constexpr float kFoldedMargin = 70;
}  // namespace

void KeyboardFold::OnStart() {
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
    if (ScreenShape::landscape()) {
        const float room =
            ScreenShape::canvasSize().x * kUsedWidth / std::max(0.1f, landscapeScale);
        widen = std::clamp(room / keyboard_width::kFullWidth, 1.0f, kMostWidening);
    }
    keyboard_width::Apply(keys, Arg::storage.keyboardScaleX * widen);
}

void KeyboardFold::OnLateFrame() {
    const std::uint64_t typed = engine().ui().typedKeys();
    if (typed != typedSeen_) {
        typedSeen_ = typed;
        if (!keepShown_) Fold();
    }
    Camera* view = camera.get();
    GameObject* keys = panel.get();
    if (!view || !keys) return;
    WidenForLandscape(*keys);
    // The button goes with the keys: not during the pause or after the battle.
    if (GameObject* b = unfoldButton.get();
        b && b->activeSelf() != (folded_ && keys->activeInHierarchy()))
        b->SetActive(folded_ && keys->activeInHierarchy());
    constexpr float kNormalSize = 5;
    if (!folded_) {
        view->orthographicSize = kNormalSize;
        view->bottomInset = shownInset;
        return;
    }
    // The keyboard's height on the screen, as it is laid out for this shape.
    auto* rt = keys->GetComponent<RectTransform>();
    if (!rt) return;
    const float keyboard = engine().ui().RectOf(*rt).h;
    const Vec2 screen = ScreenShape::canvasSize();
    const float u = 2 * kNormalSize / Ui::kReferenceHeight;
    const float half = Ui::kReferenceHeight / 2;
    // The keyboard's top in the world, from the camera's height, as shown with the keys.
    const float keyTop = (keyboard - half - shownInset) * u;
    const float narrowest = Ui::kReferenceWidth * u / std::max(1.0f, screen.x);
    const float room = std::max(1.0f, screen.y - kFoldedMargin);
    const float folded = std::max(u * (screen.y - keyboard) / room, narrowest);
    view->orthographicSize = folded * Ui::kReferenceHeight / 2;
    view->bottomInset = kFoldedMargin - half - keyTop / folded;
}
