// The music's instruments (see instruments.hpp).
#include "instruments.hpp"

#include <algorithm>
#include <cmath>

#include "synth.hpp"

namespace soundgen::instruments {
namespace {

// Renders each note or hit into a fresh buffer, one sample at a time: an oscillator or noise
// source feeds a filter, and an envelope scales the result. Drums and arpeggio blips have fixed
// lengths, use Strike, and are faded at the end because their decay may still be sounding there.
// Bass, lead and pad instead size their buffers from an Adsr and the held time, so the release
// fits inside. Oscillators and filters carry state from sample to sample, so each voice and each
// stereo side needs its own, advanced once per sample in order.
double TimeOf(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// Every note ends with a short fade, so a decay cut off by the note's length never clicks.
std::vector<float> Ended(std::vector<float> samples, double fade) {
    FadeEdges(samples, 0.0, fade);
    return samples;
}

}  // namespace

std::vector<float> Kick() {
    std::vector<float> out(Samples(0.38));
    Oscillator body;
    Noise noise(0x4B1C);
    Lowpass clickFilter(3000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // The pitch drops from 166 Hz at the start towards 46 Hz; after 0.03 s it is near 90 Hz.
        // That fall makes the thump.
        const double hz = 46.0 + 120.0 * std::exp(-t / 0.03);
        out[i] = body.Sine(hz) * Strike(t, 0.001, 0.15) +
                 0.35f * clickFilter.Process(noise.Next()) * Strike(t, 0.0004, 0.004);
    }
    return Ended(out, 0.05);
}

std::vector<float> Snare(std::uint32_t seed) {
    std::vector<float> out(Samples(0.3));
    Oscillator tone;
    Noise noise(seed);
    Svf rattle(2200.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // One filter step yields both the High and Band outputs read below, so this must run
        // first, once per sample.
        rattle.Process(noise.Next());
        out[i] =
            0.55f * tone.Triangle(170.0 + 40.0 * std::exp(-t / 0.02)) * Strike(t, 0.001, 0.045) +
            0.8f * (rattle.High() + 0.6f * rattle.Band()) * Strike(t, 0.001, 0.085);
    }
    return Ended(out, 0.06);
}

std::vector<float> Hat(bool open, std::uint32_t seed) {
    std::vector<float> out(Samples(open ? 0.32 : 0.07));
    Noise noise(seed);
    Svf shimmer(8000.0, 1.0);
    // An open hat decays about six times slower than a closed one, so its buffer and closing fade
    // are longer too.
    const double tau = open ? 0.1 : 0.016;
    for (std::size_t i = 0; i < out.size(); ++i) {
        shimmer.Process(noise.Next());
        out[i] = shimmer.High() * Strike(TimeOf(i), 0.0005, tau);
    }
    return Ended(out, open ? 0.08 : 0.02);
}

StereoBuffer Crash(std::uint32_t seed) {
    const std::size_t n = Samples(2.2);
    StereoBuffer out{std::vector<float>(n), std::vector<float>(n)};
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& channel = side == 0 ? out.left : out.right;
        // The left side uses the seed itself and the right one 7919 more. The arranger raises the
        // seed by one per hit, so a small offset would give this side the same noise as a nearby
        // hit.
        Noise noise(seed + static_cast<std::uint32_t>(side) * 7919u);
        Svf wash(5000.0, 1.2);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = TimeOf(i);
            // The cutoff slides from 7000 Hz down towards 4000 Hz, so the crash opens bright and
            // then darkens.
            wash.SetCutoff(4000.0 + 3000.0 * std::exp(-t / 0.3));
            wash.Process(noise.Next());
            channel[i] = (wash.High() + 0.3f * wash.Band()) * Strike(t, 0.002, 0.55);
        }
        FadeEdges(channel, 0.0, 0.4);
    }
    return out;
}

std::vector<float> Bass(double hz, double held) {
    const Adsr envelope{0.003, 0.12, 0.65, 0.035};
    std::vector<float> out(Samples(envelope.Length(held)));
    Oscillator saw, sub;
    // The 1000 Hz is only a placeholder: the first pass of the loop sets 2260 Hz before any sample
    // is filtered.
    Svf filter(1000.0, 0.75);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // A quick filter "pluck" gives each note its bite.
        if (i % 8 == 0) filter.SetCutoff(260.0 + 2000.0 * std::exp(-t / 0.05));
        filter.Process(0.7f * saw.Saw(hz) + 0.5f * sub.Pulse(hz * 0.5, 0.5));
        out[i] = filter.Low() * envelope.At(t, held);
    }
    return out;
}

std::vector<float> Lead(double hz, double held, bool layer) {
    const Adsr envelope{0.008, 0.12, 0.75, 0.07};
    std::vector<float> out(Samples(envelope.Length(held)));
    Oscillator square, saw, wobble;
    Lowpass tone(4500.0), layerTone(2000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // Vibrato fades in once a note has been held a moment, as a player would add it.
        const double depth = 0.18 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2));
        // Depth is in semitones, so dividing by 12 gives octaves for the power of two. At full
        // depth a 440 Hz note swings up to about 444.6 Hz.
        const double f = hz * std::pow(2.0, depth * wobble.Sine(5.5) / 12.0);
        float x = tone.Process(square.Pulse(f, 0.5));
        // The saw follows the vibrato because it takes half of f, not half of hz.
        if (layer) x += 0.45f * layerTone.Process(saw.Saw(f * 0.5));
        out[i] = x * envelope.At(t, held);
    }
    return out;
}

std::vector<float> Arp(double hz) {
    // At 0.11 s a blip ends just before the next sixteenth step, about 0.117 s later.
    std::vector<float> out(Samples(0.11));
    Oscillator pulse;
    Lowpass tone(5000.0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = tone.Process(pulse.Pulse(hz, 0.25)) * Strike(TimeOf(i), 0.002, 0.045);
    return Ended(out, 0.015);
}

StereoBuffer Pad(const std::vector<int>& midiNotes, double held) {
    const Adsr envelope{0.12, 0.4, 0.8, 0.45};
    const std::size_t n = Samples(envelope.Length(held));
    StereoBuffer out{std::vector<float>(n), std::vector<float>(n)};
    // Detuned pairs per side: the small pitch differences beat slowly and widen the chord.
    const double detune = 0.0045;
    for (int midi : midiNotes) {
        const double hz = MidiHz(midi);
        Oscillator l1, l2, r1, r2;
        for (std::size_t i = 0; i < n; ++i) {
            // For 220 Hz the left side plays about 219.0 and 220.5 Hz, the right 221.0 and 219.5
            // Hz.
            out.left[i] += l1.Saw(hz * (1.0 - detune)) + 0.7f * l2.Saw(hz * (1.0 + 0.5 * detune));
            out.right[i] += r1.Saw(hz * (1.0 + detune)) + 0.7f * r2.Saw(hz * (1.0 - 0.5 * detune));
        }
    }
    // Filtering waits until all notes are summed, so one filter per side serves the whole chord.
    Svf left(1500.0, 1.0), right(1500.0, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = TimeOf(i);
        if (i % 16 == 0) {
            const double cutoff = 900.0 + 900.0 * std::min(1.0, t / 0.8);
            left.SetCutoff(cutoff);
            right.SetCutoff(cutoff);
        }
        const float gain = envelope.At(t, held);
        left.Process(out.left[i]);
        right.Process(out.right[i]);
        out.left[i] = left.Low() * gain;
        out.right[i] = right.Low() * gain;
    }
    return out;
}

}  // namespace soundgen::instruments
