// Writes a silent 16-bit PCM WAV file for tests, with an optional chunk before the data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Works out every length before opening the file, so the header goes out front to back with no
// seeking. Integers are written byte by byte, low byte first, whatever the host's byte order.
inline void WriteSilentWav(const std::filesystem::path& file, double seconds, int rate = 8000,
                           int channels = 1, const std::string& extraChunk = "") {
    std::filesystem::create_directories(file.parent_path());
    // The fraction of a frame is dropped: 0.5 s at 8000 Hz gives 4000 frames, 8000 bytes in mono.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2u * static_cast<std::uint32_t>(channels);
    std::string extra;
    if (!extraChunk.empty()) {
        extra = "LIST";
        const auto n = static_cast<std::uint32_t>(extraChunk.size());
        for (int i = 0; i < 4; ++i) extra += static_cast<char>((n >> (8 * i)) & 0xff);
        extra += extraChunk;
        // RIFF chunks start on even offsets; the pad byte isn't counted in the chunk's own size,
        // but is in the RIFF size below.
        if (n & 1u) extra += '\0';
    }
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint32_t v) {
        for (int i = 0; i < 2; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out << "RIFF";
    // Counts what follows this field: "WAVE", the 24-byte format chunk, the extra chunk, the data
    // header and samples.
    u32(static_cast<std::uint32_t>(4 + 24 + extra.size() + 8 + dataBytes));
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint32_t>(channels * 2));
    u16(16);
    out << extra << "data";
    u32(dataBytes);
    out << std::string(dataBytes, '\0');
}
