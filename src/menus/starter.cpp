#include "menus/starter.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "platform/engine.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"

void Starter::OnStart() {
    SoundManager::PlayMusic(sounds::kMusic, true);
    // The music starts even when switched off, muted, so that switching it on in the
    // settings makes it audible at once.
    SoundManager::MuteMusic(!Arg::storage.music);
    SoundManager::muteSound = !Arg::storage.sounds;
    auto& services = engine().services();
    services.Activate();
    services.SignIn([](bool) {});  // the game goes on whether or not sign-in succeeds
    Invoke([this] { LoadMenu(); }, 4);
    started_ = true;
    if (skipAsked_) LoadMenu();
}

void Starter::LoadMenu() {
    if (leaving_) return;
    leaving_ = true;
    engine().LoadScene("Menu");
}

void Starter::Skip() {
    if (started_)
        LoadMenu();
    else
        skipAsked_ = true;
}

void Starter::OnKey(const platform::KeyPress& key) {
    if (key.kind != platform::KeyPress::Kind::FocusLost) Skip();
}
