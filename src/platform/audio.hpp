// The audio model: clips, players and the output they play on.
//
// An AudioPlayer component plays one clip on an output group ("Music" or "Sounds").
// The engine's Audio keeps the output (the SDL mixer, or a silent recorder when headless)
// and a record of every clip that started playing, for the run report and the tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object.hpp"

namespace platform {

/// A loaded clip: its file and length. The output decodes and caches the samples.
struct AudioClip {
    std::string name;     ///< file name without folder or extension
    std::string path;     ///< the file found in the resources
    float length = 0;     ///< seconds
};

/// Where players' sound goes. A voice is one playing clip.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Starts the clip; returns a voice id (negative: could not play).
    virtual int Start(const AudioClip& clip, bool loop, float gain, const std::string& group) = 0;
    /// Gain 0..1 of a voice (mute is gain 0).
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

/// The output of headless runs and tests: plays nothing, remembers voices.
class SilentAudioOutput : public AudioOutput {
public:
    int Start(const AudioClip& clip, bool loop, float gain, const std::string& group) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    struct Voice {
        std::string clip;
        std::string group;
        bool loop = false;
        float gain = 0;
        bool playing = false;
    };
    const std::vector<Voice>& voices() const { return voices_; }

private:
    std::vector<Voice> voices_;
};

class AudioPlayer;

class Audio {
public:
    Audio();
    /// Replaces the output (the backend installs the mixer). Never null.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    /// One entry per clip that started playing.
    struct PlayRecord {
        std::string name;
        std::string group;
        bool loop = false;
        bool muted = false;
        float volume = 1;
        double at = 0;  ///< game time
    };
    const std::vector<PlayRecord>& played() const { return played_; }
    /// Plays counted in total (the record keeps the first few thousand).
    std::size_t playCount() const { return playCount_; }
    void Record(PlayRecord r);

private:
    std::unique_ptr<AudioOutput> output_;
    std::vector<PlayRecord> played_;
    std::size_t playCount_ = 0;
};

class AudioPlayer : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    std::string outputGroup;

    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    /// Clamped to [0, 1].
    void SetVolume(float volume);
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnAppear() override;
    void OnHide() override;
    void OnDestroy() override;

private:
    void ApplyGain();
    int voice_ = -1;
    bool mute_ = false;
    float volume_ = 1;
};

}  // namespace platform
