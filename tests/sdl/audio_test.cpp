// Audio output on SDL_mixer: a channel per voice, stopping, the silent fallback without a
// device, and sound really reaching the device (SDL's disk driver writes the mix to a file).
#include "platform/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/sdl/master_limiter.hpp"
#include "platform/sdl/mixer_output.hpp"
#include "platform/under_node.hpp"
#include "sdl/sdl_fixture.hpp"

using namespace platform;
using namespace sdltest;

namespace {

// A mono 16-bit WAV with a 440 Hz tone.
void WriteTone(const std::filesystem::path& file, float seconds) {
    const int rate = 22050;
    // With one channel a frame is one sample, so a second of tone is 22050 samples or 44100 bytes.
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
    // The stream closes when the function returns, so a caller can open the finished file straight
    // away.
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the machine's own byte order, which is what WAV expects on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 bytes of remaining header plus the samples,
    // 44136 for a second of tone.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // Uncompressed PCM, one channel, two bytes a sample; the byte rate is therefore twice the
    // sample rate.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
}

using SdlAudio = SdlFixture;

}  // namespace

TEST_F(SdlAudio, NoDeviceIsOneLogLineAndSilence) {
    // SDL reads the driver's name when audio is opened, so the variable has to be set before Open.
    EnvVar driver("SDL_AUDIODRIVER", "no_such_driver");
    Open(64, 64, true);
    EXPECT_FALSE(backend->audioOpen());
    ASSERT_EQ(Log::Lines().size(), 1u);
    // The engine still has an output object, so game code can start sounds without asking whether
    // a device exists.
    EXPECT_NE(dynamic_cast<SilentAudioOutput*>(&engine.audio().output()), nullptr);
}

TEST_F(SdlAudio, SoundOpenedAfterTheWindowOpensOnceAndPlays) {
    SKIP_UNDER_NODE("SDL has no threads, so its dummy and disk audio devices do not open");
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    // The last argument leaves sound closed, and the engine runs on the silent output until
    // OpenAudio is called.
    Open(64, 64, false);
    EXPECT_FALSE(backend->audioOpen());
    EXPECT_NE(dynamic_cast<SilentAudioOutput*>(&engine.audio().output()), nullptr);
    backend->OpenAudio();
    ASSERT_TRUE(backend->audioOpen());
    // Taken only after OpenAudio, which replaces the engine's output; a reference from before
    // would name the silent one.
    AudioOutput* opened = &engine.audio().output();
    EXPECT_EQ(dynamic_cast<SilentAudioOutput*>(opened), nullptr);
    backend->OpenAudio();  // a second call keeps the output the voices play on
    EXPECT_EQ(&engine.audio().output(), opened);

    const auto file = scratch.path() / "tone.wav";
    WriteTone(file, 1);
    const int voice = opened->Start({"tone", file.string(), 1}, false, 0.5f, "Sounds");
    EXPECT_GE(voice, 0);
    EXPECT_TRUE(opened->IsPlaying(voice));
}

TEST_F(SdlAudio, NoDeviceOpenedLateIsOneLogLineOnce) {
    EnvVar driver("SDL_AUDIODRIVER", "no_such_driver");
    Open(64, 64, false);
    // Sound that was not asked for is no failure, so nothing is logged until OpenAudio tries the
    // driver.
    EXPECT_TRUE(Log::Lines().empty());
    backend->OpenAudio();
    // The second attempt must stay quiet as well: the count below is still one line.
    backend->OpenAudio();
    EXPECT_FALSE(backend->audioOpen());
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(SdlAudio, EveryVoiceGetsAChannelUntilStopped) {
    SKIP_UNDER_NODE("SDL has no threads, so its dummy and disk audio devices do not open");
    EnvVar driver("SDL_AUDIODRIVER", "dummy");  // a device that plays into nothing
    Open(64, 64, true);
    ASSERT_TRUE(backend->audioOpen());
    const auto file = scratch.path() / "tone.wav";
    // Two seconds long, so that voices which do not loop are still sounding when they are checked.
    WriteTone(file, 2);
    const AudioClip clip{"tone", file.string(), 2};
    AudioOutput& out = engine.audio().output();

    std::vector<int> voices;
    // Only the first voice loops, and the two groups alternate, 20 voices each.
    for (int i = 0; i < 40; ++i)  // more than the mixer's first channels
        voices.push_back(out.Start(clip, i == 0, 0.5f, i % 2 ? "Music" : "Sounds"));
    // Checked after all 40 have started, so a voice that lost its channel to a later one would
    // show here.
    for (int v : voices) {
        EXPECT_GE(v, 0);
        EXPECT_TRUE(out.IsPlaying(v));
    }
    // Stopping one voice must leave its neighbour playing, which shows that the two do not share a
    // channel.
    out.Stop(voices[3]);
    EXPECT_FALSE(out.IsPlaying(voices[3]));
    EXPECT_TRUE(out.IsPlaying(voices[4]));
    out.SetGain(voices[3], 1);  // a stopped voice: harmless
    out.Stop(voices[3]);

    const AudioClip broken{"broken", (scratch.path() / "missing.wav").string(), 1};
    // A file that cannot be loaded gives a negative voice instead of an exception.
    EXPECT_LT(out.Start(broken, false, 1, "Sounds"), 0);
    EXPECT_LT(out.Start(broken, false, 1, "Sounds"), 0);
    EXPECT_EQ(Log::Lines().size(), 1u);  // decoded (and failed) once
}

TEST_F(SdlAudio, MusicStreamsFromItsFileAndASecondPieceFadesInOnAChannel) {
    SKIP_UNDER_NODE("SDL has no threads, so its dummy and disk audio devices do not open");
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    Open(64, 64, true);
    ASSERT_TRUE(backend->audioOpen());
    const auto file = scratch.path() / "tune.wav";
    WriteTone(file, 3);
    const AudioClip tune{"tune", file.string(), 3};
    AudioOutput& out = engine.audio().output();

    const int first = out.Start(tune, true, 0.5f, "Music");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(out.IsPlaying(first));
    // Mix_PlayingMusic reports on SDL_mixer's single music stream only, so it tells streamed music
    // from a chunk on a channel.
    EXPECT_EQ(Mix_PlayingMusic(), 1);  // on the stream, not decoded into a chunk
    // The music's level in the mix, with the room the master limiter needs.
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.5f * sdl::MixerOutput::kMusicLevel *
                                               sdl::MasterLimiter::kMixHeadroom * MIX_MAX_VOLUME));
    out.SetGain(first, 0);  // mute
    // Passing -1 reads the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    // A cross-fade: the next piece plays beside the first, each with its own volume.
    const int second = out.Start(tune, true, 1, "Music");
    ASSERT_GE(second, 0);
    EXPECT_TRUE(out.IsPlaying(first));
    EXPECT_TRUE(out.IsPlaying(second));
    // The stream's volume has to stay at the first piece's 0 while the second piece's gain
    // changes.
    out.SetGain(second, 0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    out.Stop(first);
    EXPECT_FALSE(out.IsPlaying(first));
    // The stream falls silent although the second piece plays on, so that one must be on a
    // channel.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(out.IsPlaying(second));

    const int third = out.Start(tune, false, 1, "Music");  // the stream is free again
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(out.IsPlaying(third));

    const AudioClip missing{"missing", (scratch.path() / "missing.ogg").string(), 60};
    // Frees the stream first, so that the missing piece does not find it taken by the third.
    out.Stop(third);
    EXPECT_LT(out.Start(missing, true, 1, "Music"), 0);
    EXPECT_LT(out.Start(missing, true, 1, "Music"), 0);
    EXPECT_EQ(Log::Lines().size(), 1u);  // opened (and failed) once
}

TEST_F(SdlAudio, SoundReachesTheDevice) {
    SKIP_UNDER_NODE("SDL has no threads, so its dummy and disk audio devices do not open");
    const auto raw = scratch.path() / "mix.raw";
    {
        // The inner scope keeps both variables set for as long as the device is open.
        EnvVar driver("SDL_AUDIODRIVER", "disk");
        EnvVar target("SDL_DISKAUDIOFILE", raw.string());
        Open(64, 64, true);
        ASSERT_TRUE(backend->audioOpen());
        const auto file = scratch.path() / "tone.wav";
        WriteTone(file, 1);
        // Looped, so the tone cannot run out during the wait, however slowly the device starts.
        engine.audio().output().Start({"tone", file.string(), 1}, true, 1, "Sounds");
        // Real time has to pass here: SDL mixes on its own audio thread, and no engine frames are
        // needed for it.
        SDL_Delay(400);
        // Destroying the backend closes the device, so the file is complete before it is read
        // below.
        backend.reset();
    }
    // The disk driver writes bare samples with no header, so reading starts at the first byte.
    std::ifstream in(raw, std::ios::binary);
    std::vector<std::int16_t> mixed;
    std::int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), 2)) mixed.push_back(s);
    // Makes sure the device was fed at all, before the loudness is judged.
    ASSERT_GT(mixed.size(), 4000u);
    int loud = 0;
    // Silence is all zeros and would count nothing. The tone peaks at 12000 in its file, so a
    // threshold of 3000 still finds it after the mix has lowered it, as long as more than a
    // quarter of its level is left.
    for (std::int16_t v : mixed) loud += std::abs(v) > 3000;
    EXPECT_GT(loud, 1000);
}
