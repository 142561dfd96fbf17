// DSP building blocks of the sound synthesiser (see synth.hpp).
#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Negative durations count as zero, and the product is rounded to the nearest sample, so 0.005 s
// (220.5) gives 221.
std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

// Xorshift maps zero to zero for ever, so a zero seed is swapped for a nonzero constant.
Noise::Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

float Noise::Next() {
    // xorshift32: tiny, fast and the same on every machine (unlike std:: distributions).
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state runs from 1 to 4294967295 and the divisor is half that maximum, so the top state
    // gives exactly 1.
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

namespace {

// Polynomial correction around a waveform's jump; takes the worst aliasing out of
// sawtooth and pulse waves at the cost of a few multiplications.
double PolyBlep(double t, double dt) {
    // `t` is the phase since the jump and `dt` the phase step. Only samples within one step of the
    // jump are changed, from near +1 just before it to -1 on it. A zero `dt` enters neither
    // branch, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::Advance(double hz, double& step) {
    // Half a cycle per sample is the Nyquist limit; the cap also keeps PolyBlep's two windows from
    // overlapping.
    step = std::clamp(hz / kSampleRate, 0.0, 0.5);
    const double t = phase_;
    phase_ += step;
    phase_ -= std::floor(phase_);
    return t;
}

float Oscillator::Sine(double hz) {
    double step = 0.0;
    return static_cast<float>(std::sin(2.0 * kPi * Advance(hz, step)));
}

float Oscillator::Triangle(double hz) {
    double step = 0.0;
    // The quarter-cycle shift makes phase 0 give 1 - 4 * 0.25 = 0, rising.
    double x = Advance(hz, step) + 0.25;
    x -= std::floor(x);
    return static_cast<float>(1.0 - 4.0 * std::fabs(x - 0.5));
}

float Oscillator::Saw(double hz) {
    double step = 0.0;
    double t = Advance(hz, step) + 0.5;  // start mid-ramp, at zero
    t -= std::floor(t);
    return static_cast<float>(2.0 * t - 1.0 - PolyBlep(t, step));
}

float Oscillator::Pulse(double hz, double width) {
    double step = 0.0;
    const double t = Advance(hz, step);
    double value = t < width ? 1.0 : -1.0;
    value += PolyBlep(t, step);
    // Moves the falling edge to phase 0 for PolyBlep: with width 0.25, t = 0.25 gives 1.0, which
    // wraps to 0.
    double falling = t + 1.0 - width;
    falling -= std::floor(falling);
    value -= PolyBlep(falling, step);
    // The mean of the raw pulse is 2 * width - 1, so width 0.25 shifts the levels to 1.5 and -0.5.
    return static_cast<float>(value - (2.0 * width - 1.0));
}

float Adsr::At(double t, double held) const {
    auto level = [this](double time) {
        if (time < attack) return time / attack;
        if (time < attack + decay) return 1.0 - (1.0 - sustain) * (time - attack) / decay;
        return sustain;
    };
    if (t < 0.0) return 0.0f;
    if (t < held) return static_cast<float>(level(t));
    // Release falls from the level reached at `held`, even mid-attack: attack 0.1 and held 0.05
    // start it at 0.5, without a jump.
    const double fall = 1.0 - (t - held) / release;
    return fall <= 0.0 ? 0.0f : static_cast<float>(level(held) * fall);
}

float Strike(double t, double attack, double tau) {
    if (t < 0.0) return 0.0f;
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    return static_cast<float>(rise * std::exp(-t / tau));
}

Lowpass::Lowpass(double hz) { SetCutoff(hz); }

void Lowpass::SetCutoff(double hz) {
    coefficient_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate));
}

float Lowpass::Process(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
}

// `k_` must be set first, because SetCutoff uses it.
Svf::Svf(double hz, double resonance) : k_(resonance) { SetCutoff(hz); }

void Svf::SetCutoff(double hz) {
    // The upper clamp, 19845 Hz, keeps the tangent short of its pole at half the sample rate.
    const double g = std::tan(kPi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Svf::Process(float x) {
    const double v3 = x - s2_;
    const double v1 = a1_ * s1_ + a2_ * v3;
    const double v2 = s2_ + a2_ * s1_ + a3_ * v3;
    // The trapezoidal state update needs the old states, so it follows both `v1` and `v2`.
    s1_ = 2.0 * v1 - s1_;
    s2_ = 2.0 * v2 - s2_;
    low_ = static_cast<float>(v2);
    band_ = static_cast<float>(v1);
    high_ = static_cast<float>(x - k_ * v1 - v2);
}

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalise(std::vector<float>& samples, float peak) {
    const float current = Peak(samples);
    // Silent or empty buffers stay as they are, avoiding division by zero.
    if (current <= 0.0f) return;
    const float gain = peak / current;
    for (float& s : samples) s *= gain;
}

void RemoveDc(std::vector<float>& samples) {
    Highpass filter(20.0);
    for (float& s : samples) s = filter.Process(s);
}

void FadeEdges(std::vector<float>& samples, double fadeIn, double fadeOut) {
    const std::size_t n = samples.size();
    // Fades are cut to the buffer length; in a short buffer they overlap and their gains multiply.
    const std::size_t in = std::min(n, Samples(fadeIn));
    const std::size_t out = std::min(n, Samples(fadeOut));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace soundgen
