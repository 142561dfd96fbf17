// The music's score (see score.hpp). Four 8-bar sections: the theme, a busier variation, a
// half-time bridge that climbs to E major, and the theme again in full; the last bar's fill
// leads back into the first, so the loop has no ending.
#include "score.hpp"

#include "synth.hpp"

namespace soundgen::score {
namespace {

//                      bass  pad           arpeggio
const Chord kAm = {45, {57, 60, 64}, {69, 72, 76, 81}};
// Voicings stay close together: from A minor only the top pad note moves, 64 to 65.
const Chord kF = {41, {57, 60, 65}, {69, 72, 77, 81}};
const Chord kC = {48, {55, 60, 64}, {67, 72, 76, 79}};
const Chord kG = {43, {55, 59, 62}, {67, 71, 74, 79}};
// The G sharps (56, 68 and 80) lie outside the natural A minor scale and pull back to the A minor
// chord that follows the bridge.
const Chord kE = {40, {56, 59, 64}, {68, 71, 76, 80}};

// Bars sharing a chord must point to the same object, because the arranger keys its rendered pads
// by address. Every bar needs an entry, since ChordOfBar dereferences it without a test.
const Chord* const kProgression[kBars] = {
    &kAm, &kF, &kC,  &kG,  &kAm, &kF, &kC, &kG,  // theme
    &kAm, &kF, &kC,  &kG,  &kAm, &kF, &kC, &kG,  // variation
    &kF,  &kG, &kAm, &kAm, &kF,  &kG, &kE, &kE,  // bridge
    &kAm, &kF, &kC,  &kG,  &kAm, &kF, &kC, &kG,  // theme in full
};

// Expects a bar from 0 to 31; the result, 0 to 3, also indexes the arpeggio's level table.
int SectionOf(int bar) { return bar / 8; }
// The last bar of each section: 7, 15, 23 and 31.
bool FillBar(int bar) { return bar % 8 == 7; }

// Melody notes within a bar: step, length (steps), MIDI pitch.
struct BarNote {
    // The bar counts from the start of the phrase, not of the loop, which lets the theme be placed
    // twice.
    int bar, step, length, midi;
};

// One bar of melody per line.
// clang-format off
const BarNote kTheme[] = {
    {0, 0, 3, 76}, {0, 3, 3, 81}, {0, 6, 2, 79}, {0, 8, 4, 76}, {0, 12, 2, 74}, {0, 14, 2, 76},
    {1, 0, 3, 77}, {1, 3, 3, 76}, {1, 6, 2, 72}, {1, 8, 6, 69}, {1, 14, 2, 72},
    {2, 0, 3, 79}, {2, 3, 3, 76}, {2, 6, 2, 72}, {2, 8, 2, 76}, {2, 10, 2, 79}, {2, 12, 4, 84},
    {3, 0, 6, 83}, {3, 6, 2, 81}, {3, 8, 4, 79}, {3, 12, 4, 74},
    {4, 0, 3, 76}, {4, 3, 3, 81}, {4, 6, 2, 83}, {4, 8, 4, 84}, {4, 12, 2, 83}, {4, 14, 2, 81},
    {5, 0, 3, 81}, {5, 3, 3, 77}, {5, 6, 2, 72}, {5, 8, 2, 77}, {5, 10, 2, 79}, {5, 12, 4, 81},
    {6, 0, 3, 79}, {6, 3, 3, 76}, {6, 6, 2, 79}, {6, 8, 4, 84}, {6, 12, 2, 83}, {6, 14, 2, 84},
    {7, 0, 6, 86}, {7, 6, 2, 83}, {7, 8, 8, 79},
};

// The last note ends at step 12, leaving the final beat to the snare fill.
const BarNote kVariation[] = {
    {0, 0, 2, 81}, {0, 2, 2, 84}, {0, 4, 2, 83}, {0, 6, 2, 81}, {0, 8, 6, 76},
    {1, 0, 2, 77}, {1, 2, 2, 81}, {1, 4, 2, 79}, {1, 6, 2, 77}, {1, 8, 6, 72},
    {2, 0, 2, 76}, {2, 2, 2, 79}, {2, 4, 2, 81}, {2, 6, 2, 79}, {2, 8, 2, 76}, {2, 10, 2, 79},
        {2, 12, 4, 84},
    {3, 0, 4, 83}, {3, 4, 2, 81}, {3, 6, 2, 79}, {3, 8, 4, 74}, {3, 12, 4, 79},
    {4, 0, 2, 81}, {4, 2, 2, 84}, {4, 4, 2, 83}, {4, 6, 2, 81}, {4, 8, 6, 88},
    {5, 0, 2, 86}, {5, 2, 2, 84}, {5, 4, 2, 81}, {5, 6, 2, 77}, {5, 8, 6, 81},
    {6, 0, 2, 79}, {6, 2, 2, 84}, {6, 4, 4, 88}, {6, 8, 2, 86}, {6, 10, 2, 84}, {6, 12, 4, 83},
    {7, 0, 6, 86}, {7, 6, 2, 83}, {7, 8, 4, 79},
};

// Bars 6 and 7 fall on the two E major bars, hence the G sharp (80) in both.
const BarNote kBridge[] = {
    {0, 0, 6, 81}, {0, 6, 2, 84}, {0, 8, 8, 81},
    {1, 0, 6, 83}, {1, 6, 2, 86}, {1, 8, 8, 83},
    {2, 0, 8, 84}, {2, 8, 4, 83}, {2, 12, 4, 81},
    {3, 0, 12, 76},
    {4, 0, 6, 81}, {4, 6, 2, 84}, {4, 8, 8, 89},
    {5, 0, 6, 86}, {5, 6, 2, 83}, {5, 8, 8, 79},
    {6, 0, 6, 80}, {6, 6, 2, 83}, {6, 8, 8, 88},
    {7, 0, 4, 86}, {7, 4, 4, 83}, {7, 8, 4, 80}, {7, 12, 4, 83},
};

// clang-format on

template <std::size_t N>
void AddPhrase(std::vector<Note>& out, const BarNote (&phrase)[N], int firstBar, float velocity) {
    // A bridge note at bar 2, step 8, with the phrase starting at bar 16, lands on step (16 + 2) *
    // 16 + 8 = 296.
    for (const BarNote& n : phrase)
        out.push_back({(firstBar + n.bar) * kStepsPerBar + n.step, n.length, n.midi, velocity});
}

}  // namespace

// About 0.1172 s; four steps make a beat, which gives the 128 beats a minute.
double StepSeconds() { return static_cast<double>(kStepSamples) / kSampleRate; }

// The second remainder handles negative bars: -1 gives -1, then 31, the last bar; 32 wraps to 0.
const Chord& ChordOfBar(int bar) { return *kProgression[((bar % kBars) + kBars) % kBars]; }

std::vector<Note> Melody() {
    std::vector<Note> out;
    AddPhrase(out, kTheme, 0, 0.85f);
    AddPhrase(out, kVariation, 8, 0.95f);
    AddPhrase(out, kBridge, 16, 0.9f);
    AddPhrase(out, kTheme, 24, 1.0f);
    return out;
}

// Unlike ChordOfBar this does not wrap, so only bars 24 to 31 count.
bool LeadDoubled(int bar) { return SectionOf(bar) == 3; }

std::vector<Note> Bassline() {
    std::vector<Note> out;
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = ChordOfBar(bar).bass;
        const int start = bar * kStepsPerBar;
        // Bar 23 is a fill, so it returns to the driving eighths before the theme comes back.
        if (SectionOf(bar) == 2 && !FillBar(bar)) {
            // The bridge loosens into a 3-3-2 rhythm, jumping up an octave on each "2".
            const int steps[] = {0, 3, 6, 8, 11, 14};
            // Each start plus its length gives the next start, and 14 + 2 = 16 fills the bar. A
            // length of 2 also marks the octave jump below, so changing one changes the pitch.
            const int lengths[] = {3, 3, 2, 3, 3, 2};
            for (int i = 0; i < 6; ++i)
                out.push_back(
                    {start + steps[i], lengths[i], root + (lengths[i] == 2 ? 12 : 0), 0.9f});
            continue;
        }
        // Driving eighth notes, alternating the root and its octave.
        for (int i = 0; i < 8; ++i)
            out.push_back(
                {start + 2 * i, 2, root + (i % 2 == 1 ? 12 : 0), i % 2 == 0 ? 1.0f : 0.8f});
    }
    return out;
}

std::vector<Note> Arpeggio() {
    // Indexes into the chord's four tones. The rise and fall takes six steps, so its peaks shift
    // against the beat until the pattern restarts with the next bar.
    static const int kPattern[kStepsPerBar] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
    static const float kSectionLevel[] = {0.6f, 0.85f, 1.0f, 0.85f};
    std::vector<Note> out;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = ChordOfBar(bar);
        for (int s = 0; s < kStepsPerBar; ++s) {
            const float accent = s % 4 == 0 ? 1.0f : 0.75f;
            // Every step gets a note. The arranger swaps sides note by note, so leaving one out
            // would flip the panning of all that follow.
            out.push_back({bar * kStepsPerBar + s, 1, chord.arp[kPattern[s]],
                           kSectionLevel[SectionOf(bar)] * accent});
        }
    }
    return out;
}

// The order of hits matters beyond timing: the arranger gives each hit the next noise seed, so
// adding or moving one changes the noise of those after it.
std::vector<Hit> Drums() {
    std::vector<Hit> out;
    for (int bar = 0; bar < kBars; ++bar) {
        const int start = bar * kStepsPerBar;
        const int section = SectionOf(bar);
        const bool halfTime = section == 2 && !FillBar(bar);
        const bool fill = FillBar(bar);

        if (bar % 8 == 0) out.push_back({start, Drum::Crash, 0.8f});

        if (halfTime) {
            out.push_back({start, Drum::Kick, 1.0f});
            out.push_back({start + 8, Drum::Kick, 0.9f});
            // An extra kick in bars 17, 19 and 21 varies the two-bar pattern.
            if (bar % 2 == 1) out.push_back({start + 10, Drum::Kick, 0.7f});
            // One snare on the third beat, instead of on the second and fourth, makes the beat
            // feel half as fast.
            out.push_back({start + 8, Drum::Snare, 0.9f});
        } else {
            for (int beat = 0; beat < 4; ++beat)
                out.push_back({start + 4 * beat, Drum::Kick, 1.0f});
            out.push_back({start + 4, Drum::Snare, 0.85f});
            // Left out of a fill bar, where the snare run starts on this same step and the two
            // would stack.
            if (!fill) out.push_back({start + 12, Drum::Snare, 0.85f});
        }
        if (fill) {
            // A snare run into the next section (and, at the end, back into the start).
            const float rise[] = {0.5f, 0.6f, 0.75f, 0.9f};
            for (int i = 0; i < 4; ++i) out.push_back({start + 12 + i, Drum::Snare, rise[i]});
        }

        const bool openOffbeats = section == 1 || section == 3;
        for (int s = 0; s < kStepsPerBar; ++s) {
            // The hats stop for the last beat to leave the snare run alone.
            if (fill && s >= 12) break;
            // Steps 2, 6, 10 and 14 lie halfway between beats and get the loudest hats.
            if (s % 4 == 2) {
                out.push_back({start + s, openOffbeats ? Drum::OpenHat : Drum::ClosedHat, 0.6f});
            } else {
                // Even steps left here are the beats themselves; the odd sixteenths between are
                // quieter.
                out.push_back({start + s, Drum::ClosedHat, s % 2 == 0 ? 0.35f : 0.22f});
            }
        }
    }
    return out;
}

}  // namespace soundgen::score
