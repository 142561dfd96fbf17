// The game's sounds as sample buffers: the six effects (mono) and the looping music
// (stereo). The writer in main.cpp turns them into files; nothing here touches the disk.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

/// Effects peak at about -1 dBFS. Music leaves a little more room, because lossy
/// encoding overshoots the original peaks slightly.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.84f;

/// The music's name, as the game asks for it.
inline const std::string kMusicName = "mus1";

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
