// Clip lengths read from file headers: WAV with and without extra chunks, Ogg Vorbis
// pages, and files that are neither.
#include "platform/clip_length.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scratch_dir.hpp"
#include "platform/wav_writer.hpp"

using platform::ClipSeconds;

namespace {

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Le(std::uint64_t v, int n) {
    std::string s;
    // Bytes past the eighth are zero (a shift by 64 or more is undefined).
    for (int i = 0; i < n; ++i) s += static_cast<char>(i < 8 ? (v >> (8 * i)) & 0xff : 0);
    return s;
}

// One Ogg page holding one packet (no CRC: the probe does not check it).
std::string OggPage(std::uint64_t granule, const std::string& packet) {
    return "OggS" + std::string(1, '\0') + std::string(1, '\0') + Le(granule, 8) + Le(7, 4) +
           Le(0, 4) + Le(0, 4) + std::string(1, '\1') +
           std::string(1, static_cast<char>(packet.size())) + packet;
}

std::string VorbisIdentification(std::uint32_t rate) {
    return std::string(1, '\1') + "vorbis" + Le(0, 4) + std::string(1, '\2') + Le(rate, 4) +
           Le(0, 12) + std::string(1, '\x88') + std::string(1, '\1');
}

}  // namespace

TEST(ClipLength, WavLengthFollowsRateAndChannels) {
    ScratchDir dir;
    WriteSilentWav(dir.path() / "mono.wav", 0.5, 8000, 1);
    WriteSilentWav(dir.path() / "stereo.wav", 1.25, 44100, 2);
    EXPECT_NEAR(*ClipSeconds((dir.path() / "mono.wav").string()), 0.5, 1e-6);
    EXPECT_NEAR(*ClipSeconds((dir.path() / "stereo.wav").string()), 1.25, 1e-4);
}

TEST(ClipLength, WavChunksBeforeTheDataAreSkipped) {
    ScratchDir dir;
    WriteSilentWav(dir.path() / "list.wav", 0.75, 22050, 1, "INFOodd");
    EXPECT_NEAR(*ClipSeconds((dir.path() / "list.wav").string()), 0.75, 1e-4);
}

TEST(ClipLength, TruncatedWavCountsTheDataThatIsThere) {
    ScratchDir dir;
    const auto file = dir.path() / "cut.wav";
    WriteSilentWav(file, 1.0, 8000, 1);
    std::filesystem::resize_file(file, 44 + 8000);  // half of the 16000 data bytes
    EXPECT_NEAR(*ClipSeconds(file.string()), 0.5, 1e-6);
}

TEST(ClipLength, OggLengthIsTheLastGranuleOverTheRate) {
    ScratchDir dir;
    const auto file = dir.path() / "music.ogg";
    WriteBytes(file, OggPage(0, VorbisIdentification(48000)) + OggPage(48000, "x") +
                         OggPage(~std::uint64_t{0}, "y") + OggPage(96000 + 24000, "z"));
    EXPECT_NEAR(*ClipSeconds(file.string()), 2.5, 1e-9);
    // A last page on which no packet ends does not count.
    WriteBytes(file, OggPage(0, VorbisIdentification(32000)) + OggPage(64000, "x") +
                         OggPage(~std::uint64_t{0}, "y"));
    EXPECT_NEAR(*ClipSeconds(file.string()), 2.0, 1e-9);
}

TEST(ClipLength, OtherFilesHaveNoLength) {
    ScratchDir dir;
    WriteBytes(dir.path() / "text.wav", "not a sound at all");
    WriteBytes(dir.path() / "opus.ogg", OggPage(0, "OpusHead........"));
    WriteBytes(dir.path() / "empty.wav", "");
    WriteBytes(dir.path() / "nofmt.wav", "RIFF" + Le(12, 4) + "WAVEdata" + Le(4, 4) + "abcd");
    for (const char* name : {"text.wav", "opus.ogg", "empty.wav", "nofmt.wav", "missing.wav"})
        EXPECT_FALSE(ClipSeconds((dir.path() / name).string()).has_value()) << name;
}
