// The arranger: places the score's notes on stereo buses, pumps the bass and pads with the
// kick, adds echo and room, and masters the loop. Everything that would run past the end of
// the loop (releases, cymbal washes, echoes, reverb) wraps round to its start, so the last
// sample flows straight into the first.
#include <algorithm>
#include <cmath>

#include "instruments.hpp"
#include "recipes.hpp"
#include "score.hpp"
#include "space.hpp"
#include "synth.hpp"

namespace soundgen {
namespace {

using score::kLoopSamples;
using score::kStepSamples;

StereoBuffer Silence() { return {std::vector<float>(kLoopSamples), std::vector<float>(kLoopSamples)}; }

std::size_t StartOf(int step) { return static_cast<std::size_t>(step) * kStepSamples; }

// Constant-power pan: -1 is hard left, 0 the centre (both sides at `gain`), 1 hard right.
void PanGains(float gain, float pan, float& left, float& right) {
    const double angle = (pan + 1.0) * kPi / 4.0;
    left = static_cast<float>(gain * std::sqrt(2.0) * std::cos(angle));
    right = static_cast<float>(gain * std::sqrt(2.0) * std::sin(angle));
}

void AddWrapped(StereoBuffer& bus, std::size_t start, const std::vector<float>& sound, float gain,
                float pan) {
    float left = 0.0f, right = 0.0f;
    PanGains(gain, pan, left, right);
    for (std::size_t k = 0; k < sound.size(); ++k) {
        const std::size_t at = (start + k) % kLoopSamples;
        bus.left[at] += left * sound[k];
        bus.right[at] += right * sound[k];
    }
}

void AddWrapped(StereoBuffer& bus, std::size_t start, const StereoBuffer& sound, float gain) {
    for (std::size_t k = 0; k < sound.left.size(); ++k) {
        const std::size_t at = (start + k) % kLoopSamples;
        bus.left[at] += gain * sound.left[k];
        bus.right[at] += gain * sound.right[k];
    }
}

void MixInto(StereoBuffer& to, const StereoBuffer& from, float gain) {
    for (std::size_t i = 0; i < kLoopSamples; ++i) {
        to.left[i] += gain * from.left[i];
        to.right[i] += gain * from.right[i];
    }
}

void MixPumped(StereoBuffer& to, const StereoBuffer& from, const std::vector<float>& pump, float depth) {
    for (std::size_t i = 0; i < kLoopSamples; ++i) {
        const float gain = 1.0f - depth * (1.0f - pump[i]);
        to.left[i] += gain * from.left[i];
        to.right[i] += gain * from.right[i];
    }
}

struct Buses {
    StereoBuffer drums = Silence();
    StereoBuffer bass = Silence();
    StereoBuffer pads = Silence();
    StereoBuffer arp = Silence();
    StereoBuffer lead = Silence();
    StereoBuffer echoSend = Silence();
    StereoBuffer roomSend = Silence();
};

// The "sidechain" dip: after every kick the gain drops and swells back, the pulse of the style.
std::vector<float> KickPump(const std::vector<score::Hit>& hits) {
    std::vector<float> pump(kLoopSamples, 1.0f);
    const std::size_t length = Samples(0.3);
    for (const score::Hit& hit : hits) {
        if (hit.drum != score::Drum::Kick) continue;
        for (std::size_t k = 0; k < length; ++k) {
            const double t = static_cast<double>(k) / kSampleRate;
            const double dip = std::min(1.0, t / 0.004) * std::exp(-t / 0.09);
            float& g = pump[(StartOf(hit.step) + k) % kLoopSamples];
            g = std::min(g, static_cast<float>(1.0 - dip));
        }
    }
    return pump;
}

void LayDrums(Buses& buses, const std::vector<score::Hit>& hits) {
    const std::vector<float> kick = instruments::Kick();
    std::uint32_t seed = 0xD5u;
    for (const score::Hit& hit : hits) {
        const std::size_t at = StartOf(hit.step);
        ++seed;  // every hit has its own noise, as a real cymbal never rings the same twice
        switch (hit.drum) {
            case score::Drum::Kick:
                AddWrapped(buses.drums, at, kick, 0.95f * hit.velocity, 0.0f);
                break;
            case score::Drum::Snare: {
                const std::vector<float> snare = instruments::Snare(seed);
                AddWrapped(buses.drums, at, snare, 0.5f * hit.velocity, 0.0f);
                AddWrapped(buses.roomSend, at, snare, 0.35f * hit.velocity, 0.0f);
                break;
            }
            case score::Drum::ClosedHat:
                AddWrapped(buses.drums, at, instruments::Hat(false, seed), 0.2f * hit.velocity, 0.25f);
                break;
            case score::Drum::OpenHat:
                AddWrapped(buses.drums, at, instruments::Hat(true, seed), 0.16f * hit.velocity, -0.25f);
                break;
            case score::Drum::Crash:
                AddWrapped(buses.drums, at, instruments::Crash(seed), 0.22f * hit.velocity);
                break;
        }
    }
}

void LayHarmony(Buses& buses) {
    const double step = score::StepSeconds();
    for (int bar = 0; bar < score::kBars; ++bar) {
        const score::Chord& chord = score::ChordOfBar(bar);
        const std::vector<int> notes(chord.pad.begin(), chord.pad.end());
        const StereoBuffer pad = instruments::Pad(notes, score::kStepsPerBar * step - 0.05);
        const std::size_t at = StartOf(bar * score::kStepsPerBar);
        AddWrapped(buses.pads, at, pad, 0.06f);
        AddWrapped(buses.roomSend, at, pad, 0.05f);
    }
    for (const score::Note& note : score::Bassline()) {
        const double held = note.length * step * 0.7;
        AddWrapped(buses.bass, StartOf(note.step), instruments::Bass(MidiHz(note.midi), held),
                   0.42f * note.velocity, 0.0f);
    }
    bool right = false;
    for (const score::Note& note : score::Arpeggio()) {
        const std::vector<float> blip = instruments::Arp(MidiHz(note.midi));
        const float gain = 0.1f * note.velocity;
        right = !right;
        AddWrapped(buses.arp, StartOf(note.step), blip, gain, right ? 0.35f : -0.35f);
        AddWrapped(buses.echoSend, StartOf(note.step), blip, 0.5f * gain, 0.0f);
    }
}

void LayMelody(Buses& buses) {
    const double step = score::StepSeconds();
    for (const score::Note& note : score::Melody()) {
        const bool doubled = score::LeadDoubled(note.step / score::kStepsPerBar);
        const double held = note.length * step - 0.03;
        const std::vector<float> voice = instruments::Lead(MidiHz(note.midi), held, doubled);
        const float gain = 0.2f * note.velocity;
        AddWrapped(buses.lead, StartOf(note.step), voice, gain, 0.0f);
        AddWrapped(buses.echoSend, StartOf(note.step), voice, 0.35f * gain, 0.0f);
        AddWrapped(buses.roomSend, StartOf(note.step), voice, 0.5f * gain, 0.0f);
    }
}

// A gentle saturating curve: rounds off the few drum peaks so the whole mix can sit louder.
float Saturate(float x) { return static_cast<float>(std::tanh(1.3 * x) / std::tanh(1.3)); }

}  // namespace

StereoBuffer ComposeMusic() {
    Buses buses;
    const std::vector<score::Hit> hits = score::Drums();
    LayDrums(buses, hits);
    LayHarmony(buses);
    LayMelody(buses);

    // Echoes at a dotted eighth, each repeat on the other side; they feed the room too.
    PingPong echo(3 * kStepSamples, 0.38f, 3500.0);
    const StereoBuffer echoes = ProcessLooped(buses.echoSend, echo);
    MixInto(buses.roomSend, echoes, 0.3f);
    Reverb room(0.86f, 0.35f);
    const StereoBuffer reverb = ProcessLooped(buses.roomSend, room);

    const std::vector<float> pump = KickPump(hits);
    StereoBuffer mix = Silence();
    MixInto(mix, buses.drums, 1.0f);
    MixPumped(mix, buses.bass, pump, 0.45f);
    MixPumped(mix, buses.pads, pump, 0.6f);
    MixPumped(mix, buses.arp, pump, 0.25f);
    MixInto(mix, buses.lead, 1.0f);
    MixInto(mix, echoes, 0.5f);
    MixInto(mix, reverb, 0.6f);

    // A DC-blocking highpass, run twice round the loop like the effects so it has settled
    // by the time it reaches the samples that are kept.
    for (std::vector<float>* channel : {&mix.left, &mix.right}) {
        Highpass dc(20.0);
        for (float s : *channel) dc.Process(s);
        for (float& s : *channel) s = dc.Process(s);
    }
    float peak = std::max(Peak(mix.left), Peak(mix.right));
    if (peak <= 0.0f) return mix;
    for (std::vector<float>* channel : {&mix.left, &mix.right})
        for (float& s : *channel) s = Saturate(s / peak);
    peak = std::max(Peak(mix.left), Peak(mix.right));
    for (std::vector<float>* channel : {&mix.left, &mix.right})
        for (float& s : *channel) s *= kMusicPeak / peak;
    return mix;
}

}  // namespace soundgen
