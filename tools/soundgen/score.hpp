// The music's score: a 32-bar loop at about 128 beats a minute in A minor, as chords, a
// melody, a bassline, an arpeggio and drum hits on a grid of sixteenth notes.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace soundgen::score {

/// A sixteenth note, a whole number of samples so every hit lands exactly on the grid.
constexpr std::size_t kStepSamples = 5168;
constexpr int kStepsPerBar = 16;
constexpr int kBars = 32;
constexpr int kSteps = kStepsPerBar * kBars;
constexpr std::size_t kLoopSamples = kStepSamples * kSteps;

double StepSeconds();

/// The harmony of one bar: the bass root, a three-note pad voicing and four arpeggio tones.
struct Chord {
    int bass;
    std::array<int, 3> pad;
    std::array<int, 4> arp;
};

/// A pitched note: start and length in steps from the start of the loop, MIDI pitch.
struct Note {
    int step;
    int length;
    int midi;
    float velocity;
};

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Crash };

struct Hit {
    int step;
    Drum drum;
    float velocity;
};

const Chord& ChordOfBar(int bar);
std::vector<Note> Melody();
/// Whether the lead is doubled an octave down in this bar (the closing, fullest section).
bool LeadDoubled(int bar);
std::vector<Note> Bassline();
std::vector<Note> Arpeggio();
std::vector<Hit> Drums();

}  // namespace soundgen::score
