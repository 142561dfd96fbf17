// Named sound effects and music. Clips load asynchronously from the resources at every
// request ("GameSounds/Sounds/<name>" and "GameSounds/Music/<name>"); every effect gets a
// short-lived player object of its own, music keeps one current player and cross-fades
// from the previous one. Any code plays a sound with one static call. Music asked for
// before its folder has come (the browser build downloads it after the first picture)
// starts when it comes, with the mute switch and volume of that moment.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/audio.hpp"
#include "platform/object.hpp"
#include "platform/resources.hpp"

class SoundManager : public platform::Component {
public:
    std::string mainFolder = "GameSounds";
    std::string soundFolder = "Sounds";
    std::string musicFolder = "Music";
    float fadeSpeed = 3;
    /// Output groups of the music and effect players.
    std::string musicGroup = "Music";
    std::string soundGroup = "Sounds";

    static platform::Ref<SoundManager> _instance;
    /// The music player fading out, and the one playing now.
    static platform::Ref<platform::AudioPlayer> last;
    static platform::Ref<platform::AudioPlayer> current;
    static float musicVolume;
    static float soundVolume;
    static bool muteMusic;
    static bool muteSound;

    static void PlaySound(const std::string& name);
    static void PlayMusic(const std::string& name, bool loop);
    static void SoundVolume(float volume);
    static void MusicVolume(float volume);
    static void MuteSound(bool value);
    static void MuteMusic(bool value);

    /// The statics back to their values at process start.
    static void ResetStatics();
    /// A clip that cannot be had is logged once per name, not at every request: a missing
    /// sound is asked for many times a minute.
    static std::set<std::string> reportedClips;

    void OnCreate() override;
    void OnLateFrame() override;  // the cross-fade, after all other frame work

    void PlaySoundInternal(const std::string& name);
    void PlayMusicInternal(const std::string& name, bool loop);

    /// What a request does while its clip's folder is still on its way (late_sounds.hpp):
    /// music waits for it, an effect is skipped.
    enum class WhileOnTheWay { Wait, Skip };

private:
    /// Polls the clip request once per frame; runs `done` with the clip when it is ready.
    void LoadAsync(const std::string& path, const std::string& name, WhileOnTheWay late,
                   std::function<void(std::shared_ptr<platform::AudioClip>)> done);
    void GetSound(const std::string& name);
    void GetMusic(const std::string& name, bool loop);
    void Fader();
};

/// The same operations as instance methods, for buttons and other scene bindings.
class SoundManagerComponent : public platform::Component {
public:
    void PlayMusic(const std::string& name) { SoundManager::PlayMusic(name, true); }
    void PlaySound(const std::string& name) { SoundManager::PlaySound(name); }
    void SoundVolume(float volume) { SoundManager::soundVolume = volume; }
    void MusicVolume(float volume) { SoundManager::MusicVolume(volume); }
    /// The toggles take the switched-on state, hence the negation.
    void ToggleMusicMuted(bool value) { SoundManager::MuteMusic(!value); }
    void ToggleSoundMuted(bool value) { SoundManager::muteSound = !value; }
};
