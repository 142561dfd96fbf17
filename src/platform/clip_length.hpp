// The length of a sound file, read from its headers: PCM WAV (the data chunk's size) and
// Ogg Vorbis (the last page's granule position over the stream's sample rate). The game
// needs nothing more from its clips before playing them, so no decoder is linked for it.
#pragma once

#include <optional>
#include <string>

namespace platform {

/// Seconds of sound in the WAV or Ogg Vorbis file at `path`; none when the file cannot be
/// read or is not such a file.
std::optional<double> ClipSeconds(const std::string& path);

}  // namespace platform
