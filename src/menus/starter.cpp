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
}

void Starter::LoadMenu() { engine().LoadScene("Menu"); }
