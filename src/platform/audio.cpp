/*
 * A player holds the id of its current voice, or a negative number for none, and turns its own
 * mute and volume into one gain for the output. Starting a clip stops the player's previous voice
 * and adds to the play record. Hiding or destroying the player stops its voice.
 */
#include "platform/audio.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace platform {

int SilentAudioOutput::Start(const AudioClip& clip, bool loop, float gain,
                             const std::string& group) {
    // Slots of stopped voices are reused, so a long run does not grow the table.
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].playing) {
            // The slot number is the voice id: with voices 0 to 2 and 1 stopped, the next clip
            // gets id 1.
            voices_[i] = {clip.name, group, loop, gain, true};
            return static_cast<int>(i);
        }
    voices_.push_back({clip.name, group, loop, gain, true});
    return static_cast<int>(voices_.size()) - 1;
}
void SilentAudioOutput::SetGain(int voice, float gain) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].gain = gain;
}
void SilentAudioOutput::Stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].playing = false;
}
bool SilentAudioOutput::IsPlaying(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].playing;
}

Audio::Audio() : output_(std::make_unique<SilentAudioOutput>()) {}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    // A null output becomes a silent one, so output() has an object to return.
    output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

void Audio::Record(PlayRecord r) {
    ++playCount_;
    // A long run plays tens of thousands of effects; the report needs only the start.
    constexpr std::size_t kKeep = 2000;
    // The count goes on past the cap: after 2500 plays it says 2500, with 2000 records kept.
    if (played_.size() < kKeep) played_.push_back(std::move(r));
}

void AudioPlayer::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioPlayer::ApplyGain() {
    // Without a voice nothing is sent; the next Play passes the stored mute and volume itself.
    if (voice_ >= 0) engine().audio().output().SetGain(voice_, mute_ ? 0.0f : volume_);
}

void AudioPlayer::Play() {
    if (!clip) return;
    auto& audio = engine().audio();
    if (voice_ >= 0) audio.output().Stop(voice_);
    // A muted clip still runs, at gain 0, so unmuting makes it heard partway through.
    voice_ = audio.output().Start(*clip, loop, mute_ ? 0.0f : volume_, outputGroup);
    audio.Record({clip->name, outputGroup, loop, mute_, volume_, engine().time().time});
}

void AudioPlayer::Stop() {
    if (voice_ >= 0) engine().audio().output().Stop(voice_);
    voice_ = -1;
}

bool AudioPlayer::isPlaying() const {
    return voice_ >= 0 && engine().audio().output().IsPlaying(voice_);
}

void AudioPlayer::OnAppear() {
    // A voice already held means Play came first, and the clip is not restarted.
    if (playOnAwake && voice_ < 0) Play();
}
void AudioPlayer::OnHide() { Stop(); }
void AudioPlayer::OnDestroy() { Stop(); }

}  // namespace platform
