// The battle's on-screen keyboard steps aside for a physical one: once a letter key is
// typed, the keys fold away (still bound to their letters, so typing goes on) and the world
// takes the freed height, zoomed so that the same stretch of sky, from where ships come out
// to the base, fills it (never narrower than the 9:16 screen's width). A button at the
// bottom corner brings the keys back. The choice is remembered under the prefs key
// "keyboard": "folded", or "shown" (the player brought the keys back: they stay).
// In landscape the keys use the screen's width: wider keys, letters as large as ever.
#pragma once

#include "platform/object.hpp"
#include "platform/render.hpp"

class KeyboardFold : public platform::Component {
public:
    static constexpr const char* kPrefsKey = "keyboard";

    platform::Ref<platform::Camera> camera;
    platform::Ref<platform::GameObject> panel;         ///< the keys
    platform::Ref<platform::GameObject> unfoldButton;  ///< shown while folded
    /// The camera's inset with the keys shown (the keyboard's landscape growth).
    float shownInset = 0;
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
