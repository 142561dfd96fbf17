// The game's sounds as sample buffers: the six effects (mono) and the looping music
// (stereo). The writer in main.cpp turns them into files; nothing here touches the disk.
#pragma once

#include <string>
#include <vector>

#include "audio/sound_names.hpp"

namespace soundgen {

/// Effects peak just under -1 dBFS. Music is mastered to -2 dBFS, because lossy encoding
/// overshoots the original peaks a little and the decoded file must stay under -1.5 dBFS.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.79f;

/// The music's name, as the game asks for it.
inline const std::string kMusicName = sounds::kMusic;

/// The effect names, as the game asks for them.
const std::vector<std::string>& EffectNames();

/// The mono samples of the effect `name` at kSampleRate; empty for an unknown name.
std::vector<float> Synthesize(const std::string& name);

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

/// The music: about a minute, ending where it starts, so playing it on loop has no seam.
StereoBuffer ComposeMusic();

}  // namespace soundgen
