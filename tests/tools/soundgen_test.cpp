// The sound files the build synthesises: every effect the game names exists, is short where
// it must be, starts and ends in silence and never clips; the music is a minute of stereo
// that loops without a click or a gap.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/clip_length.hpp"

namespace {

const std::string kSounds = std::string(KEYSTRIKE_BUILD_DIR) + "/GameSounds";

struct Clip {
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    bool opened = false;

    float At(long frame, int channel) const {
        const long n = static_cast<long>(info.frames);
        return samples[static_cast<std::size_t>(((frame % n + n) % n) * info.channels + channel)];
    }
};

Clip Load(const std::string& path) {
    Clip clip;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &clip.info);
    if (file == nullptr) return clip;
    clip.samples.resize(static_cast<std::size_t>(clip.info.frames * clip.info.channels));
    clip.opened = sf_readf_float(file, clip.samples.data(), clip.info.frames) == clip.info.frames;
    sf_close(file);
    return clip;
}

float Peak(const Clip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

double Decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

// RMS level of `frames` frames from `first` on (wrapping round the loop), in dBFS.
double RmsLevel(const Clip& clip, int channel, long first, long frames) {
    double sum = 0.0;
    for (long i = first; i < first + frames; ++i) sum += clip.At(i, channel) * clip.At(i, channel);
    return Decibels(std::sqrt(sum / frames));
}

TEST(SoundFiles, EffectsAreShortCleanAndUnclipped) {
    struct Expected {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Expected effects[] = {
        {"Кнопка", 0.01, 0.1},    {"Осечка", 0.05, 0.5}, {"Выстрел", 0.05, 0.3},
        {"Попадание", 0.05, 0.4}, {"Взрыв", 0.8, 1.2},   {"Покупка", 0.2, 1.0},
    };
    for (const Expected& effect : effects) {
        SCOPED_TRACE(effect.name);
        const Clip clip = Load(kSounds + "/Sounds/" + effect.name + ".wav");
        ASSERT_TRUE(clip.opened);
        EXPECT_EQ(clip.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(clip.info.channels, 1);
        EXPECT_EQ(clip.info.samplerate, 44100);
        const double seconds = static_cast<double>(clip.info.frames) / clip.info.samplerate;
        EXPECT_GE(seconds, effect.minSeconds);
        EXPECT_LE(seconds, effect.maxSeconds);
        // Loud enough to be heard over the music, and at least 1 dB below full scale.
        EXPECT_LE(Decibels(Peak(clip)), -1.0);
        EXPECT_GE(Decibels(Peak(clip)), -6.0);
        // A sound that starts or stops on a non-zero sample clicks.
        EXPECT_LE(std::fabs(clip.samples.front()), 1e-3f);
        EXPECT_LE(std::fabs(clip.samples.back()), 1e-3f);
    }
}

TEST(SoundFiles, MusicIsAMinuteOfUnclippedStereo) {
    const Clip clip = Load(kSounds + "/Music/mus1.ogg");
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.info.format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    EXPECT_EQ(clip.info.channels, 2);
    EXPECT_EQ(clip.info.samplerate, 44100);
    const double seconds = static_cast<double>(clip.info.frames) / clip.info.samplerate;
    EXPECT_GE(seconds, 55.0);
    EXPECT_LE(seconds, 65.0);
    // Measured after decoding, which is where lossy overshoot would show.
    EXPECT_LE(Decibels(Peak(clip)), -1.5);
    EXPECT_GE(RmsLevel(clip, 0, 0, static_cast<long>(clip.info.frames)), -24.0);
}

TEST(SoundFiles, MusicLoopsWithoutClickOrGap) {
    const Clip clip = Load(kSounds + "/Music/mus1.ogg");
    ASSERT_TRUE(clip.opened);
    ASSERT_GT(clip.info.frames, 44100);
    const long last = static_cast<long>(clip.info.frames) - 1;
    const long window = clip.info.samplerate / 100;  // 10 ms
    for (int channel = 0; channel < clip.info.channels; ++channel) {
        SCOPED_TRACE(channel);
        // The step from the last sample to the first is no bigger than the steps the music
        // itself takes just before and after it.
        float largestStep = 0.0f;
        for (long i = last - window; i < last + window; ++i) {
            if (i == last) continue;
            largestStep =
                std::max(largestStep, std::fabs(clip.At(i + 1, channel) - clip.At(i, channel)));
        }
        EXPECT_LE(std::fabs(clip.At(0, channel) - clip.At(last, channel)), largestStep);
        // No fade or silence on either side of the join.
        const long edge = clip.info.samplerate / 200;  // 5 ms
        EXPECT_GE(RmsLevel(clip, channel, 0, edge), -40.0);
        EXPECT_GE(RmsLevel(clip, channel, last + 1 - edge, edge), -40.0);
    }
}

}  // namespace

// The game reads clip lengths from the headers; they agree with libsndfile's reading.
TEST(SoundFiles, HeaderLengthsMatchTheDecodedLengths) {
    for (const std::string name : {"/Music/mus1.ogg", "/Sounds/Взрыв.wav"}) {
        const Clip clip = Load(kSounds + name);
        ASSERT_TRUE(clip.opened) << name;
        const auto seconds = platform::ClipSeconds(kSounds + name);
        ASSERT_TRUE(seconds.has_value()) << name;
        EXPECT_NEAR(*seconds, static_cast<double>(clip.info.frames) / clip.info.samplerate, 1e-4)
            << name;
    }
}
