// The audio output on SDL2_mixer. A voice of the group "Music" plays on the mixer's music
// stream (Mix_Music), read from its file as it plays, so a minute of music is never decoded
// whole; a second music voice while the stream is busy (a cross-fade) gets a channel like
// an effect. Every other voice gets a mixer channel (more channels are allocated when all
// are busy), tagged with its group. Effects are decoded once per file and kept. Voice ids
// are never reused, so a voice whose channel has been taken by a newer one reads as stopped.
// The mix: music sits under the effects (each group has its level), and every voice is
// mixed at `mixGain` of it, the room a master limiter (master_limiter.hpp) needs.
#pragma once

#include <map>
#include <string>

#include "platform/audio.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform::sdl {

class MixerOutput : public AudioOutput {
public:
    /// The music's and the effects' levels in the mix: the effects stand out over the music.
    static constexpr float kMusicLevel = 0.22f;
    static constexpr float kSoundsLevel = 0.6f;

    /// The mixer must be open (Mix_OpenAudio) for the whole life of this object.
    explicit MixerOutput(float mixGain = 1);
    ~MixerOutput() override;

    int Start(const AudioClip& clip, bool loop, float gain, const std::string& group) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    int channelCount() const { return channels_; }

private:
    Mix_Chunk* Chunk(const std::string& path);
    Mix_Music* Music(const std::string& path);
    bool StreamBusy() const;
    int FreeChannel();
    int ChannelOf(int voice) const;  // -1 when the voice no longer owns a channel
    /// The mixer's volume for a voice of `group` played at `gain`.
    int Volume(float gain, const std::string& group) const;

    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be decoded
    std::map<std::string, Mix_Music*> music_;   // nullptr: the file could not be opened
    int streamVoice_ = -1;                      // the voice on the music stream
    std::map<int, int> voiceChannel_;
    std::map<int, int> channelVoice_;
    std::map<int, std::string> voiceGroup_;  // for volume changes
    float mixGain_ = 1;
    int nextVoice_ = 1;
    int channels_ = 0;
};

}  // namespace platform::sdl
