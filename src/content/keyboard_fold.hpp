// The battle's on-screen keyboard steps aside for a physical one: once a letter key is
// typed, the keys fold away (still bound to their letters, so typing goes on) and the battle
// field takes the freed height (battle/field_view fits it to the screen's bottom once the
// keys are out of the screen). A button at the
// bottom corner brings the keys back. The choice is remembered under the prefs key
// "keyboard": "folded", or "shown" (the player brought the keys back: they stay).
// In landscape the keys use the screen's width: wider keys, letters as large as ever.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

class KeyboardFold : public platform::Component {
public:
    static constexpr const char* kPrefsKey = "keyboard";

    platform::Ref<platform::GameObject> panel;         ///< the keys
    platform::Ref<platform::GameObject> unfoldButton;  ///< shown while folded
    /// How much the keyboard grows in landscape (its area's scale).
    float landscapeScale = 1;

    bool folded() const { return folded_; }
    void Fold();
    void Unfold();

    void OnStart() override;
    void OnLateFrame() override;

private:
    void Show(bool keys);
    void WidenForLandscape(platform::GameObject& keys);
    bool folded_ = false;
    bool keepShown_ = false;  ///< the player chose the keys
    std::uint64_t typedSeen_ = 0;
};
