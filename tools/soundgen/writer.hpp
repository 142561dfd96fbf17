// Writing the finished buffers as sound files with libsndfile: effects as 16-bit PCM WAV,
// music as Ogg Vorbis.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recipes.hpp"

namespace soundgen {

/// Writes mono 16-bit PCM WAV at kSampleRate. On failure returns false and sets `error`.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples,
              std::string& error);

/// Writes stereo Ogg Vorbis at kSampleRate; `quality` runs from 0 (small) to 1 (best).
bool WriteOgg(const std::filesystem::path& path, const StereoBuffer& music, double quality,
              std::string& error);

}  // namespace soundgen
