/*
 * Plays clips through SDL_mixer and hands out integer voices by which callers change, stop or
 * query them. A clip of the music group takes the mixer's single music stream when that is free;
 * other clips, and music that finds it busy, play decoded on channels. Loaded files are cached by
 * path until destruction, and the maps between voices and channels must change together, since a
 * channel outlives the voices it carries.
 */
#include "platform/sdl/mixer_output.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"

namespace platform::sdl {
namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

constexpr const char* kMusicGroup = "Music";
int GroupTag(const std::string& group) {
    return group == kMusicGroup ? 1 : group == "Sounds" ? 2 : 3;
}
}  // namespace

MixerOutput::MixerOutput(float mixGain) : mixGain_(std::clamp(mixGain, 0.0f, 1.0f)) {
    channels_ = Mix_AllocateChannels(kInitialChannels);
}

// Clamps the gain, then scales it by group level and mix gain to SDL_mixer's 0 to 128: for a group
// at level 1, gain 1 with mix gain 0.5 gives 64.
int MixerOutput::Volume(float gain, const std::string& group) const {
    const float level = group == kMusicGroup ? kMusicLevel
                        : group == "Sounds"  ? kSoundsLevel
                                             : 1.0f;
    return static_cast<int>(
        std::lround(std::clamp(gain, 0.0f, 1.0f) * level * mixGain_ * MIX_MAX_VOLUME));
}

MixerOutput::~MixerOutput() {
    // Playback stops before the music and chunks it reads are freed; -1 halts all channels.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, music] : music_)
        if (music) Mix_FreeMusic(music);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
}

Mix_Chunk* MixerOutput::Chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Write("Cannot decode the sound file " + path + ": " + Mix_GetError());
    // A failed load is cached as null too, so a bad file is logged once and not decoded again on
    // later starts.
    chunks_[path] = chunk;
    return chunk;
}

Mix_Music* MixerOutput::Music(const std::string& path) {
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) Log::Write("Cannot open the music file " + path + ": " + Mix_GetError());
    music_[path] = music;
    return music;
}

bool MixerOutput::StreamBusy() const { return streamVoice_ >= 0 && Mix_PlayingMusic() != 0; }

// When all channels are busy the pool doubles, 16 to 32 and so on up to 256, and the first new
// channel has the old count as its index. Returns -1 at the limit or when the pool did not grow.
int MixerOutput::FreeChannel() {
    for (int ch = 0; ch < channels_; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (channels_ >= kMaxChannels) return -1;
    const int before = channels_;
    channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
    return channels_ > before ? before : -1;
}

int MixerOutput::ChannelOf(int voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

int MixerOutput::Start(const AudioClip& clip, bool loop, float gain, const std::string& group) {
    if (group == kMusicGroup && !StreamBusy()) {
        Mix_Music* music = Music(clip.path);
        if (!music) return -1;
        Mix_VolumeMusic(Volume(gain, group));
        // Here 1 means play once, whereas Mix_PlayChannel below counts extra repeats and takes 0
        // for the same.
        if (Mix_PlayMusic(music, loop ? -1 : 1) == 0) {
            voiceGroup_.erase(streamVoice_);
            streamVoice_ = nextVoice_++;
            voiceGroup_[streamVoice_] = group;
            return streamVoice_;
        }
        // The stream refused it: the music plays decoded, on a channel.
    }
    Mix_Chunk* chunk = Chunk(clip.path);
    if (!chunk) return -1;
    const int ch = FreeChannel();
    if (ch < 0) return -1;
    // The volume goes first, so the clip never starts at the previous voice's volume.
    Mix_Volume(ch, Volume(gain, group));
    Mix_GroupChannel(ch, GroupTag(group));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return -1;
    // A voice that ended by itself keeps its entries until its channel is reused. They go now, or
    // the old number would still control the new sound.
    if (auto old = channelVoice_.find(ch); old != channelVoice_.end()) {
        voiceChannel_.erase(old->second);
        voiceGroup_.erase(old->second);
    }
    const int voice = nextVoice_++;
    voiceGroup_[voice] = group;
    channelVoice_[ch] = voice;
    voiceChannel_[voice] = ch;
    return voice;
}

void MixerOutput::SetGain(int voice, float gain) {
    const auto group = voiceGroup_.find(voice);
    if (group == voiceGroup_.end()) return;
    if (voice >= 0 && voice == streamVoice_) {
        Mix_VolumeMusic(Volume(gain, group->second));
        return;
    }
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, Volume(gain, group->second));
}

// Forgets the voice as well as halting it, so a second call with the same number does nothing.
void MixerOutput::Stop(int voice) {
    if (voice >= 0 && voice == streamVoice_) {
        Mix_HaltMusic();
        voiceGroup_.erase(streamVoice_);
        streamVoice_ = -1;
        return;
    }
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voiceChannel_.erase(voice);
    voiceGroup_.erase(voice);
    channelVoice_.erase(ch);
}

bool MixerOutput::IsPlaying(int voice) const {
    if (voice >= 0 && voice == streamVoice_) return Mix_PlayingMusic() != 0;
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace platform::sdl
