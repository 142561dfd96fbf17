/*
 * Keeps the settings page, the saved settings and the sound manager in step. A toggle flips its
 * saved flag, hands the opposite to the sound manager as a mute, saves, and redraws both toggles
 * from storage. The slider works in two stages: a drag only resizes the preview, and letting go
 * reads the width back from that preview and stores it.
 */
#include "menus/master_settings.hpp"

#include "audio/sound_manager.hpp"
#include "state/arg.hpp"
#include "state/keyboard_width.hpp"

using platform::Color;

namespace {
Color ToggleColour(bool on) { return on ? MasterSettings::kOn : MasterSettings::kOff; }
}  // namespace

// Reads the flags from storage, so it must run after they change; an empty reference is skipped.
void MasterSettings::ShowToggles() {
    auto show = [this](const ToggleLook& look, bool on) {
        if (look.icon) look.icon->color = ToggleColour(on);
        if (look.button) look.button->color = on ? buttonOn : buttonOff;
        if (look.onText) look.onText->SetActive(on);
        if (look.offText) look.offText->SetActive(!on);
    };
    show(soundLook, Arg::storage.sounds);
    show(musicLook, Arg::storage.music);
}

void MasterSettings::OnStart() {
    const Arg::save& s = Arg::storage;
    ShowToggles();
    // The hidden preview gets the saved width too, because KeyboardDisable stores whatever width
    // the preview has.
    if (keyboard) keyboard_width::Apply(*keyboard, s.keyboardScaleX);
    // Without notification: moving the handle to the saved width is not a drag.
    if (keyboardSlider) keyboardSlider->SetValueWithoutNotify(s.keyboardScaleX);
    if (keyboard) keyboard->SetActive(false);
    if (previewHint) previewHint->SetActive(true);
}

void MasterSettings::OnOffSounds() {
    Arg::storage.sounds = !Arg::storage.sounds;
    SoundManager::muteSound = !Arg::storage.sounds;
    Arg::SaveTheGame();
    ShowToggles();
}

void MasterSettings::OnOffMusic() {
    Arg::storage.music = !Arg::storage.music;
    SoundManager::MuteMusic(!Arg::storage.music);
    Arg::SaveTheGame();
    ShowToggles();
}

void MasterSettings::ChangeKeyboardSize() {
    if (!keyboard || !keyboardSlider) return;
    keyboard->SetActive(true);
    if (previewHint) previewHint->SetActive(false);
    keyboard_width::Apply(*keyboard, keyboardSlider->value());
    SetAnimationSpeed(10);
}

void MasterSettings::KeyboardDisable() {
    if (!keyboard) return;
    Arg::storage.keyboardScaleX = keyboard_width::Of(*keyboard);
    Arg::SaveTheGame();
    SetAnimationSpeed(1);
    keyboard->SetActive(false);
    if (previewHint) previewHint->SetActive(true);
}

// Uses keyboard without a check, so a caller must test it first, as both callers do.
void MasterSettings::SetAnimationSpeed(float speed) {
    if (auto* anim = keyboard->GetComponent<platform::UiAnimation>()) anim->speed = speed;
}
