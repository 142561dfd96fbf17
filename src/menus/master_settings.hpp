// The settings page: sound-effect and music toggles, and the battle keyboard's width set
// with a slider and a live preview of the keyboard. Every change is saved at once.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"

class MasterSettings : public platform::Component {
public:
    /// Icon colours of a toggle that is on, and off.
    static constexpr platform::Color kOn{1, 1, 1, 1};
    static constexpr platform::Color kOff{1, 1, 1, 0.39215687f};

    /// Each toggle's button, its icon and the words under it that say "on" and "off":
    /// exactly one of the two shows, and the button is lit and the icon full while the
    /// toggle is on.
    struct ToggleLook {
        platform::Ref<platform::Image> button;
        platform::Ref<platform::Image> icon;
        platform::Ref<platform::GameObject> onText;
        platform::Ref<platform::GameObject> offText;
    };
    ToggleLook soundLook, musicLook;
    platform::Color buttonOn{0.18f, 0.55f, 0.32f, 1}, buttonOff{0.14f, 0.18f, 0.36f, 1};
    /// The preview keyboard; shown only while the slider is dragged. It has a UiAnimation
    /// whose playback speeds up meanwhile.
    platform::Ref<platform::GameObject> keyboard;
    platform::Ref<platform::Slider> keyboardSlider;
    /// The words that ask for a drag; hidden while the preview shows, so that the preview
    /// covers nothing and nothing peeks out beside a narrow one.
    platform::Ref<platform::GameObject> previewHint;

    void OnStart() override;
    void OnOffSounds();
    void OnOffMusic();
    /// While the slider moves: the preview shows the slider's width.
    void ChangeKeyboardSize();
    /// When the slider is let go: the preview's width becomes the saved one.
    void KeyboardDisable();

private:
    void SetAnimationSpeed(float speed);
    void ShowToggles();
};
