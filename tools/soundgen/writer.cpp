// Writing the finished buffers as sound files (see writer.hpp).
#include "writer.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "synth.hpp"

namespace soundgen {
namespace {

// Opens `path` for writing; on failure fills `error` with libsndfile's reason.
SNDFILE* Open(const std::filesystem::path& path, SF_INFO& info, std::string& error) {
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (file == nullptr) error = "cannot write " + path.string() + ": " + sf_strerror(nullptr);
    return file;
}

bool Close(SNDFILE* file, const std::filesystem::path& path, bool written, std::string& error) {
    if (!written) error = "cannot write " + path.string() + ": " + sf_strerror(file);
    if (sf_close(file) != 0 && written) {
        error = "cannot finish " + path.string();
        written = false;
    }
    return written;
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples,
              std::string& error) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = Open(path, info, error);
    if (file == nullptr) return false;
    // Rounded and clamped here rather than by libsndfile, so the bytes never depend on its
    // float conversion settings.
    std::vector<short> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const auto count = static_cast<sf_count_t>(pcm.size());
    return Close(file, path, sf_write_short(file, pcm.data(), count) == count, error);
}

bool WriteOgg(const std::filesystem::path& path, const StereoBuffer& music, double quality,
              std::string& error) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = Open(path, info, error);
    if (file == nullptr) return false;
    // Refused only by encoders without a quality setting; Vorbis then keeps its default.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const std::size_t frames = std::min(music.left.size(), music.right.size());
    std::vector<float> interleaved(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = music.left[i];
        interleaved[2 * i + 1] = music.right[i];
    }
    // In blocks: libvorbis takes stack space in proportion to one write, and a minute of
    // music written at once overflows the stack.
    constexpr std::size_t kBlock = 4096;
    bool written = true;
    for (std::size_t at = 0; written && at < frames; at += kBlock) {
        const auto count = static_cast<sf_count_t>(std::min(kBlock, frames - at));
        written = sf_writef_float(file, interleaved.data() + 2 * at, count) == count;
    }
    return Close(file, path, written, error);
}

}  // namespace soundgen
