// The arranger: places the score's notes on a stereo mix, ducks the bass and pads under the
// kick, adds echo and room, and masters the loop. Everything that would run past the end of
// the loop (releases, cymbal washes, echoes, reverb) wraps round to its start, so the last
// sample flows straight into the first.
#include <algorithm>
#include <cmath>
#include <map>

#include "instruments.hpp"
#include "recipes.hpp"
#include "score.hpp"
#include "space.hpp"
#include "synth.hpp"

namespace soundgen {
namespace {

using score::kLoopSamples;
using score::kStepSamples;

StereoBuffer Silence() {
    return {std::vector<float>(kLoopSamples), std::vector<float>(kLoopSamples)};
}

std::size_t StartOf(int step) { return static_cast<std::size_t>(step) * kStepSamples; }

// The mix and its two effect sends, plus the kick's ducking curve (1 = no dip).
struct Buses {
    StereoBuffer dry = Silence();
    StereoBuffer echoSend = Silence();
    StereoBuffer roomSend = Silence();
    std::vector<float> pump;
};

// How much of the kick's dip a part takes: 0 for none, 1 for all of it.
struct Duck {
    const std::vector<float>* pump = nullptr;
    float depth = 0.0f;
    float At(std::size_t i) const {
        return pump == nullptr ? 1.0f : 1.0f - depth * (1.0f - (*pump)[i]);
    }
};

// Constant-power pan: -1 is hard left, 0 the centre (both sides at `gain`), 1 hard right.
void PanGains(float gain, float pan, float& left, float& right) {
    const double angle = (pan + 1.0) * kPi / 4.0;
    left = static_cast<float>(gain * std::sqrt(2.0) * std::cos(angle));
    right = static_cast<float>(gain * std::sqrt(2.0) * std::sin(angle));
}

void AddWrapped(StereoBuffer& bus, std::size_t start, const std::vector<float>& sound, float gain,
                float pan, Duck duck = {}) {
    float left = 0.0f, right = 0.0f;
    PanGains(gain, pan, left, right);
    for (std::size_t k = 0; k < sound.size(); ++k) {
        const std::size_t at = (start + k) % kLoopSamples;
        const float x = duck.At(at) * sound[k];
        bus.left[at] += left * x;
        bus.right[at] += right * x;
    }
}

void AddWrapped(StereoBuffer& bus, std::size_t start, const StereoBuffer& sound, float gain,
                Duck duck = {}) {
    for (std::size_t k = 0; k < sound.left.size(); ++k) {
        const std::size_t at = (start + k) % kLoopSamples;
        const float g = gain * duck.At(at);
        bus.left[at] += g * sound.left[k];
        bus.right[at] += g * sound.right[k];
    }
}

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
                AddWrapped(buses.dry, at, kick, 0.95f * hit.velocity, 0.0f);
                break;
            case score::Drum::Snare: {
                const std::vector<float> snare = instruments::Snare(seed);
                AddWrapped(buses.dry, at, snare, 0.5f * hit.velocity, 0.0f);
                AddWrapped(buses.roomSend, at, snare, 0.35f * hit.velocity, 0.0f);
                break;
            }
            case score::Drum::ClosedHat:
                AddWrapped(buses.dry, at, instruments::Hat(false, seed), 0.2f * hit.velocity,
                           0.25f);
                break;
            case score::Drum::OpenHat:
                AddWrapped(buses.dry, at, instruments::Hat(true, seed), 0.16f * hit.velocity,
                           -0.25f);
                break;
            case score::Drum::Crash:
                AddWrapped(buses.dry, at, instruments::Crash(seed), 0.22f * hit.velocity);
                break;
        }
    }
}

void LayHarmony(Buses& buses) {
    const double step = score::StepSeconds();
    // Every bar's pad lasts as long, so each chord is rendered once and reused.
    std::map<const score::Chord*, StereoBuffer> pads;
    for (int bar = 0; bar < score::kBars; ++bar) {
        const score::Chord& chord = score::ChordOfBar(bar);
        auto found = pads.find(&chord);
        if (found == pads.end()) {
            const std::vector<int> notes(chord.pad.begin(), chord.pad.end());
            found = pads.emplace(&chord, instruments::Pad(notes, score::kStepsPerBar * step - 0.05))
                        .first;
        }
        const std::size_t at = StartOf(bar * score::kStepsPerBar);
        AddWrapped(buses.dry, at, found->second, 0.06f, {&buses.pump, 0.6f});
        AddWrapped(buses.roomSend, at, found->second, 0.05f);
    }
    for (const score::Note& note : score::Bassline()) {
        const double held = note.length * step * 0.7;
        AddWrapped(buses.dry, StartOf(note.step), instruments::Bass(MidiHz(note.midi), held),
                   0.42f * note.velocity, 0.0f, {&buses.pump, 0.45f});
    }
    bool right = false;
    for (const score::Note& note : score::Arpeggio()) {
        const std::vector<float> blip = instruments::Arp(MidiHz(note.midi));
        const float gain = 0.1f * note.velocity;
        right = !right;
        AddWrapped(buses.dry, StartOf(note.step), blip, gain, right ? 0.35f : -0.35f,
                   {&buses.pump, 0.25f});
        AddWrapped(buses.echoSend, StartOf(note.step), blip, 0.5f * gain, 0.0f);
    }
}

void LayMelody(Buses& buses) {
    const double step = score::StepSeconds();
    for (const score::Note& note : score::Melody()) {
        const bool doubled = score::LeadDoubled(note.step / score::kStepsPerBar);
        const double held = note.length * step - 0.03;
        const std::vector<float> voice = instruments::Lead(MidiHz(note.midi), held, doubled);
        const float gain = 0.18f * note.velocity;
        AddWrapped(buses.dry, StartOf(note.step), voice, gain, 0.0f);
        AddWrapped(buses.echoSend, StartOf(note.step), voice, 0.35f * gain, 0.0f);
        AddWrapped(buses.roomSend, StartOf(note.step), voice, 0.5f * gain, 0.0f);
    }
}

// Echoes at a dotted eighth, each repeat on the other side, feeding the room too; then the
// room. Both die away by 60 dB well within the warm-up (the echo in about 3 s, the room in 2).
void AddSpace(Buses& buses) {
    const std::size_t warmUp = Samples(8.0);
    PingPong echo(3 * kStepSamples, 0.38f, 3500.0);
    ProcessLooped(buses.echoSend, echo, warmUp, [&buses](std::size_t i, float l, float r) {
        buses.dry.left[i] += 0.5f * l;
        buses.dry.right[i] += 0.5f * r;
        buses.roomSend.left[i] += 0.3f * l;
        buses.roomSend.right[i] += 0.3f * r;
    });
    Reverb room(0.86f, 0.35f);
    ProcessLooped(buses.roomSend, room, warmUp, [&buses](std::size_t i, float l, float r) {
        buses.dry.left[i] += 0.6f * l;
        buses.dry.right[i] += 0.6f * r;
    });
}

// A gentle saturating curve: rounds off the few drum peaks so the whole mix can sit louder.
float Saturate(float x) { return static_cast<float>(std::tanh(1.3 * x) / std::tanh(1.3)); }

void Master(StereoBuffer& mix) {
    // A DC-blocking highpass, warmed up on the loop's end like the effects so it has
    // settled by the time it reaches the samples that are kept.
    for (std::vector<float>* channel : {&mix.left, &mix.right}) {
        Highpass dc(20.0);
        for (std::size_t i = kLoopSamples - Samples(1.0); i < kLoopSamples; ++i)
            dc.Process((*channel)[i]);
        for (float& s : *channel) s = dc.Process(s);
    }
    float peak = std::max(Peak(mix.left), Peak(mix.right));
    if (peak <= 0.0f) return;
    for (std::vector<float>* channel : {&mix.left, &mix.right})
        for (float& s : *channel) s = Saturate(s / peak);
    peak = std::max(Peak(mix.left), Peak(mix.right));
    for (std::vector<float>* channel : {&mix.left, &mix.right})
        for (float& s : *channel) s *= kMusicPeak / peak;
}

}  // namespace

StereoBuffer ComposeMusic() {
    Buses buses;
    const std::vector<score::Hit> hits = score::Drums();
    buses.pump = KickPump(hits);
    LayDrums(buses, hits);
    LayHarmony(buses);
    LayMelody(buses);
    AddSpace(buses);
    Master(buses.dry);
    return std::move(buses.dry);
}

}  // namespace soundgen
