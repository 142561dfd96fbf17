/*
 * Plays effects and music by name. The static play calls pass to the one registered instance and
 * do nothing without it. A request becomes a resource path, LoadAsync decides by the state of its
 * folder whether to load, wait or drop it, and ClipPoll hands the finished clip to a callback that
 * builds the player. New music moves the old player from current to last, and Fader blends the two
 * after each frame until the old one is destroyed.
 */
#include "audio/sound_manager.hpp"

#include "audio/late_sounds.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/math.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

using namespace platform;

Ref<SoundManager> SoundManager::_instance;
Ref<AudioPlayer> SoundManager::last;
Ref<AudioPlayer> SoundManager::current;
float SoundManager::musicVolume = 1;
float SoundManager::soundVolume = 1;
bool SoundManager::muteMusic = false;
bool SoundManager::muteSound = false;
std::set<std::string> SoundManager::reportedClips;

// Late folder marks are cleared along with the statics, so a folder once lost is tried again.
void SoundManager::ResetStatics() {
    _instance.Reset();
    last.Reset();
    current.Reset();
    musicVolume = 1;
    soundVolume = 1;
    muteMusic = false;
    muteSound = false;
    reportedClips.clear();
    late_sounds::Reset();
}

void SoundManager::OnCreate() {
    // A new manager starts at full volume, but the mute switches keep what was set before it.
    musicVolume = 1;
    soundVolume = 1;
    _instance.Reset(this);
}

// --- static operations (they act on the one instance) ------------------------------

void SoundManager::PlaySound(const std::string& name) {
    if (auto* sm = _instance.get()) sm->PlaySoundInternal(name);
}

void SoundManager::PlayMusic(const std::string& name, bool loop) {
    if (auto* sm = _instance.get()) sm->PlayMusicInternal(name, loop);
}

// Effects already playing keep their volume; the value is read when the next player is built.
void SoundManager::SoundVolume(float volume) { soundVolume = volume; }

void SoundManager::MusicVolume(float volume) {
    musicVolume = volume;
    // Music runs on, so the change has to reach the current player as well as the static that
    // later tracks read.
    if (auto* player = current.get()) player->SetVolume(volume);
}

void SoundManager::MuteSound(bool value) { muteSound = value; }

void SoundManager::MuteMusic(bool value) {
    muteMusic = value;
    if (auto* player = current.get()) player->SetMute(value);
}

// --- requests ----------------------------------------------------------------------

namespace {
std::string TextForm(const GameObject& obj) { return obj.name() + " (SoundManager)"; }

// The log may be read by the player: in Russian for a Russian game, else in English.
std::string InLanguage(TextId id) { return std::string(texts::Get(id, Arg::storage.language)); }
std::string NoName() { return InLanguage(TextId::SoundNoFileName); }
}  // namespace

void SoundManager::PlaySoundInternal(const std::string& name) {
    if (name.empty()) {
        Log::Write(TextForm(gameObject()) + NoName());
        return;
    }
    GetSound(name);
}

void SoundManager::PlayMusicInternal(const std::string& name, bool loop) {
    if (name.empty()) {
        Log::Write(TextForm(gameObject()) + NoName());
        return;
    }
    GetMusic(name, loop);
}

namespace {
// Checks a clip request once per frame, as a routine of the sound manager that schedules
// itself again until the resources have completed the request.
struct ClipPoll {
    SoundManager* manager;
    std::shared_ptr<Resources::AudioRequest> request;
    std::string name;
    std::function<void(std::shared_ptr<AudioClip>)> done;

    void operator()() const {
        if (!request->isDone) {
            // The scheduled copy shares the request through its shared_ptr, so polling goes on
            // without starting a second load.
            manager->StartRoutine(0, *this);
            return;
        }
        if (!request->asset) {
            // insert reports false for a name already in the set, which keeps repeats out of the
            // log. The key is the bare name, so an effect and a music track of the same name share
            // one report.
            if (!SoundManager::reportedClips.insert(name).second) return;
            if (request->notAudio) {
                Log::Write(TextForm(manager->gameObject()) + InLanguage(TextId::SoundNotDecodable) +
                           request->notAudioFile);
            } else {
                Log::Write(TextForm(manager->gameObject()) + InLanguage(TextId::SoundNotFound) +
                           name);
            }
            return;
        }
        done(request->asset);
    }
};

}  // namespace

void SoundManager::LoadAsync(const std::string& path, const std::string& name, WhileOnTheWay late,
                             std::function<void(std::shared_ptr<AudioClip>)> done) {
    switch (late_sounds::StateOf(path)) {
        case late_sounds::State::Here:
            StartRoutine(0, ClipPoll{this, engine().resources().LoadAudioClipAsync(path), name,
                                     std::move(done)});
            return;
        case late_sounds::State::OnTheWay:
            // Asked again each frame until the folder has come (or is lost).
            if (late == WhileOnTheWay::Wait)
                StartRoutine(0, [this, path, name, done = std::move(done)] {
                    // Going through LoadAsync again rereads the folder's state, so the wait ends
                    // in a load once the folder has arrived and in silence if it was lost. The
                    // path is kept for the lookup and the name for the log.
                    LoadAsync(path, name, WhileOnTheWay::Wait, done);
                });
            return;
        case late_sounds::State::Lost:
            return;
    }
}

void SoundManager::GetSound(const std::string& name) {
    const std::string path = mainFolder + "/" + soundFolder + "/" + name;
    LoadAsync(path, name, WhileOnTheWay::Skip, [this, name](auto clip) {
        GameObject& obj = engine().CreateObject("Sound: " + name, &gameObject());
        auto& player = obj.AddComponent<AudioPlayer>();
        player.outputGroup = soundGroup;
        player.playOnAwake = false;
        player.loop = false;
        player.SetMute(muteSound);
        player.SetVolume(soundVolume);
        player.clip = clip;
        player.Play();
        // Each request has its own player, so an effect can overlap itself; the object is removed
        // once the clip's length has passed.
        engine().Destroy(obj, clip->length);
    });
}

void SoundManager::GetMusic(const std::string& name, bool loop) {
    const std::string path = mainFolder + "/" + musicFolder + "/" + name;
    LoadAsync(path, name, WhileOnTheWay::Wait, [this, name, loop](auto clip) {
        // This runs only when the new clip is ready, so the old track plays on at its volume while
        // the new one loads.
        last = current;
        GameObject& obj = engine().CreateObject("Music: " + name, &gameObject());
        auto& player = obj.AddComponent<AudioPlayer>();
        player.outputGroup = musicGroup;
        player.playOnAwake = false;
        player.loop = loop;
        player.SetMute(muteMusic);
        // Fader raises the volume only while last is set. A track with a predecessor therefore
        // starts silent and is faded in, while one without must start at full volume or it would
        // never be heard.
        player.SetVolume(last ? 0.0f : musicVolume);
        player.clip = clip;
        player.Play();
        current.Reset(&player);
    });
}

// --- cross-fade --------------------------------------------------------------------

void SoundManager::OnLateFrame() { Fader(); }

// Each frame covers a share t of the remaining distance, so the fade is fast at first and then
// slows. With fadeSpeed 3 and a frame of 0.02 seconds, t is 0.06: a volume of 1 goes to 0.94, then
// to about 0.88, and drops under 0.05 after 49 frames, about one second.
void SoundManager::Fader() {
    AudioPlayer* fading = last.get();
    if (!fading) return;
    const float t = fadeSpeed * engine().time().deltaTime;
    fading->SetVolume(Lerp(fading->volume(), 0, t));
    if (auto* playing = current.get()) playing->SetVolume(Lerp(playing->volume(), musicVolume, t));
    // With t below 1 the volume only approaches zero, so a threshold has to end the fade.
    // Resetting last then makes Fader return at once until the next change of music.
    if (fading->volume() < 0.05f) {
        fading->SetVolume(0);
        engine().Destroy(fading->gameObject());
        last.Reset();
    }
}
