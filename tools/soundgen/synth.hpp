// DSP building blocks of the sound synthesiser: seeded noise, band-limited oscillators,
// envelopes, one-pole filters and helpers that tidy a finished buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

/// Number of samples in `seconds` of sound.
std::size_t Samples(double seconds);

/// White noise in [-1, 1] from a fixed seed, so every build writes the same files.
class Noise {
  public:
    explicit Noise(std::uint32_t seed);
    float Next();

  private:
    std::uint32_t state_;
};

/// A phase accumulator; the frequency may change from one sample to the next (sweeps,
/// vibrato). Sine, triangle and saw start at a zero crossing; a pulse starts at its DC
/// offset, so give every note an envelope that starts at zero.
class Oscillator {
  public:
    float Sine(double hz);
    float Triangle(double hz);
    /// Band-limited sawtooth.
    float Saw(double hz);
    /// Band-limited pulse with the given duty cycle, shifted to have no DC.
    float Pulse(double hz, double width);

  private:
    /// Returns the phase before this sample and moves on by `hz`; `step` gets the increment.
    double Advance(double hz, double& step);
    double phase_ = 0.0;
};

/// Attack, decay to a sustain level, hold for `held` seconds, then a linear release that
/// ends exactly at zero.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;

    float At(double t, double held) const;
    /// Length of a note held for `held` seconds, release included.
    double Length(double held) const { return held + release; }
};

/// exp(-t / tau) with a linear rise over `attack` seconds, for percussive sounds.
float Strike(double t, double attack, double tau);

/// One-pole lowpass; the cutoff may be moved while running.
class Lowpass {
  public:
    explicit Lowpass(double hz);
    void SetCutoff(double hz);
    float Process(float x);

  private:
    float coefficient_ = 0.0f;
    float state_ = 0.0f;
};

/// One-pole highpass (the input minus its lowpassed copy).
class Highpass {
  public:
    explicit Highpass(double hz) : low_(hz) {}
    void SetCutoff(double hz) { low_.SetCutoff(hz); }
    float Process(float x) { return x - low_.Process(x); }

  private:
    Lowpass low_;
};

/// Resonant state-variable filter (trapezoidal form: stable while the cutoff moves).
/// `resonance` is 1/Q: 1.4 is flat, smaller values ring at the cutoff.
class Svf {
  public:
    Svf(double hz, double resonance);
    void SetCutoff(double hz);
    /// Feeds one sample; the lowpass, bandpass and highpass outputs are then readable.
    void Process(float x);
    float Low() const { return low_; }
    float Band() const { return band_; }
    float High() const { return high_; }

  private:
    double k_;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double s1_ = 0.0, s2_ = 0.0;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiHz(double midi);

/// Largest absolute sample value.
float Peak(const std::vector<float>& samples);

/// Scales the buffer so that its largest sample is `peak`.
void Normalise(std::vector<float>& samples, float peak);

/// Takes out any DC with a gentle highpass at 20 Hz.
void RemoveDc(std::vector<float>& samples);

/// Linear fades at both ends, so the buffer starts and ends at zero.
void FadeEdges(std::vector<float>& samples, double fadeIn, double fadeOut);

}  // namespace soundgen
