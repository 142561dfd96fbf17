#include "platform/clip_length.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}

// RIFF/WAVE: a "fmt " chunk (sample rate, bytes per frame) and a "data" chunk.
std::optional<double> WavSeconds(const Bytes& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t rate = 0, blockAlign = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = Le32(b.data() + at + 4);
        const unsigned char* body = b.data() + at + 8;
        const std::size_t available = b.size() - at - 8;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            rate = Le32(body + 4);
            blockAlign = Le16(body + 12);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (rate == 0 || blockAlign == 0) return std::nullopt;
            // A writer that streamed may leave the size too large: count what is there.
            const std::size_t bytes = size < available ? size : available;
            return static_cast<double>(bytes / blockAlign) / rate;
        }
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    return std::nullopt;
}

// Ogg Vorbis: the identification header on the first page holds the sample rate; the
// granule position of the last page is the number of the stream's last sample.
std::optional<double> OggSeconds(const Bytes& b) {
    constexpr std::size_t kPageHeader = 27;
    if (b.size() < kPageHeader || std::memcmp(b.data(), "OggS", 4) != 0) return std::nullopt;
    const std::size_t segments = b[26];
    const std::size_t packet = kPageHeader + segments;
    if (b.size() < packet + 16 || b[packet] != 1 ||
        std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    const std::uint32_t rate = Le32(b.data() + packet + 12);
    if (rate == 0) return std::nullopt;
    for (std::size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
        if (std::memcmp(b.data() + at, "OggS", 4) != 0) continue;
        const std::uint64_t granule = Le64(b.data() + at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        return static_cast<double>(granule) / rate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ClipSeconds(const std::string& path) {
    // Read in one go: byte by byte, the minute of music took a frame's worth of time.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    if (auto wav = WavSeconds(bytes)) return wav;
    return OggSeconds(bytes);
}

}  // namespace platform
