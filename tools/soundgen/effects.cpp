// The six sound effects: a button click, a misfire, a shot, a hit, an explosion and a
// purchase chime. Each recipe builds its raw sound; Finish() makes all of them safe to play.
#include <cmath>
#include <functional>
#include <map>

#include "recipes.hpp"
#include "synth.hpp"

namespace soundgen {
namespace {

double TimeOf(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// No DC, zero at both ends, peak at about -1 dBFS.
std::vector<float> Finish(std::vector<float> samples, double fadeOut) {
    RemoveDc(samples);
    FadeEdges(samples, 0.0003, fadeOut);
    Normalise(samples, kEffectPeak);
    return samples;
}

// A soft UI click: a short rounded blip over a woody body, with a muted tick at the front.
std::vector<float> ButtonClick() {
    std::vector<float> out(Samples(0.05));
    Oscillator high, overtone, body;
    Noise noise(0xC11C);
    Svf tickFilter(3000.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const float blip = high.Sine(1200.0) + 0.2f * overtone.Sine(2400.0);
        tickFilter.Process(noise.Next());
        out[i] = 0.6f * blip * Strike(t, 0.0008, 0.006) +
                 0.6f * body.Sine(420.0) * Strike(t, 0.001, 0.011) +
                 0.25f * tickFilter.Band() * Strike(t, 0.0003, 0.0015);
    }
    return Finish(out, 0.01);
}

// A dull misfire: a low buzz whose pitch sags, sputtering, through a dark filter.
std::vector<float> Misfire() {
    std::vector<float> out(Samples(0.2));
    Oscillator buzz, thud, flutter;
    Noise noise(0x05EC);
    Lowpass buzzFilter(700.0), noiseFilter(450.0);
    Svf clack(1400.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double hz = 72.0 + 55.0 * std::exp(-t / 0.04);
        const float tone = buzzFilter.Process(buzz.Pulse(hz, 0.5));
        const float sputter = 0.75f + 0.25f * flutter.Sine(26.0);
        const float grit = noiseFilter.Process(noise.Next()) * Strike(t, 0.001, 0.03);
        // The dry "clack" of a trigger that does not catch, before the dead buzz.
        clack.Process(noise.Next());
        out[i] = (0.8f * tone * sputter + 0.7f * thud.Sine(hz * 0.75) + 1.2f * grit) *
                     Strike(t, 0.003, 0.07) +
                 0.35f * clack.Band() * Strike(t, 0.0005, 0.004);
    }
    return Finish(out, 0.03);
}

// An arcade shot: a pulse wave diving from a high pitch, a short zap of noise at the front
// and a low kick under it for punch.
std::vector<float> LaserShot() {
    std::vector<float> out(Samples(0.18));
    Oscillator beam, under, kick;
    Noise noise(0x5407);
    Lowpass tone(6000.0);
    Highpass zapFilter(3000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double hz = 230.0 + 1650.0 * std::exp(-t / 0.035);
        tone.SetCutoff(1500.0 + 4500.0 * std::exp(-t / 0.05));
        const float body = tone.Process(0.6f * beam.Pulse(hz, 0.3) + 0.5f * under.Sine(hz * 0.5));
        const float zap = zapFilter.Process(noise.Next()) * Strike(t, 0.0003, 0.003);
        const float punch = kick.Sine(55.0 + 110.0 * std::exp(-t / 0.015)) * Strike(t, 0.001, 0.03);
        out[i] = body * Strike(t, 0.001, 0.06) + 0.4f * zap + 0.7f * punch;
    }
    return Finish(out, 0.02);
}

// A bright hit ping: bell-like partials that chirp up a little at the strike.
std::vector<float> HitPing() {
    std::vector<float> out(Samples(0.22));
    Oscillator fundamental, fifth, upper;
    Noise noise(0x417);
    Highpass tickFilter(4000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double hz = 1568.0 * (1.0 + 0.03 * std::exp(-t / 0.01));
        const float ring = fundamental.Sine(hz) * Strike(t, 0.0008, 0.07) +
                           0.45f * fifth.Sine(hz * 1.5) * Strike(t, 0.0008, 0.05) +
                           0.25f * upper.Sine(hz * 2.51) * Strike(t, 0.0008, 0.03);
        const float tick = tickFilter.Process(noise.Next()) * Strike(t, 0.0, 0.002);
        out[i] = ring + 0.35f * tick;
    }
    return Finish(out, 0.03);
}

// An explosion: a noise burst whose brightness falls away, a low rumble that lingers as the
// tail, a sinking sub thump and crackles that thin out.
std::vector<float> Explosion() {
    std::vector<float> out(Samples(1.1));
    Oscillator sub;
    Noise noise(0xB00B), rumbleNoise(0x2E55), crackleNoise(0xC2AC);
    Lowpass blast1(5000.0), blast2(5000.0), rumble1(160.0), rumble2(160.0);
    Highpass crackleFilter(1500.0);
    float crackle = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double cutoff = 150.0 + 5000.0 * std::exp(-t / 0.12);
        blast1.SetCutoff(cutoff);
        blast2.SetCutoff(cutoff);
        const float burst = blast2.Process(blast1.Process(noise.Next()));
        const float low = rumble2.Process(rumble1.Process(rumbleNoise.Next()));
        const float thump = sub.Sine(38.0 + 60.0 * std::exp(-t / 0.08));
        // Sparse clicks, thinning out as the blast dies away.
        const float chance = crackleNoise.Next() * 0.5f + 0.5f;
        if (chance < 0.004 * std::exp(-t / 0.3)) crackle = crackleNoise.Next();
        crackle *= 0.93f;
        out[i] = 1.6f * burst * Strike(t, 0.004, 0.2) + 4.0f * low * Strike(t, 0.01, 0.45) +
                 0.6f * thump * Strike(t, 0.003, 0.25) + 0.5f * crackleFilter.Process(crackle);
    }
    return Finish(out, 0.3);
}

// A purchase chime: three rising notes of a major chord, each a soft bell; the last rings on.
std::vector<float> PurchaseChime() {
    struct ChimeNote {
        double start, hz, tau;
    };
    const ChimeNote notes[] = {{0.0, 1046.5, 0.08}, {0.075, 1318.5, 0.08}, {0.15, 1568.0, 0.16}};
    std::vector<float> out(Samples(0.5));
    for (const ChimeNote& note : notes) {
        Oscillator tone, octave, twelfth;
        for (std::size_t i = Samples(note.start); i < out.size(); ++i) {
            const double t = TimeOf(i) - note.start;
            out[i] += (tone.Sine(note.hz) + 0.3f * octave.Sine(note.hz * 2.0) * Strike(t, 0, 0.04) +
                       0.1f * twelfth.Sine(note.hz * 3.0) * Strike(t, 0, 0.02)) *
                      Strike(t, 0.002, note.tau);
        }
    }
    return Finish(out, 0.1);
}

}  // namespace

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = {sounds::kButton,    sounds::kMisfire,
                                                   sounds::kShot,      sounds::kHit,
                                                   sounds::kExplosion, sounds::kPurchase};
    return names;
}

std::vector<float> Synthesize(const std::string& name) {
    static const std::map<std::string, std::function<std::vector<float>()>> recipes = {
        {sounds::kButton, ButtonClick},  {sounds::kMisfire, Misfire},
        {sounds::kShot, LaserShot},      {sounds::kHit, HitPing},
        {sounds::kExplosion, Explosion}, {sounds::kPurchase, PurchaseChime},
    };
    const auto found = recipes.find(name);
    return found == recipes.end() ? std::vector<float>{} : found->second();
}

}  // namespace soundgen
