// The figures of one battle's typing, worked out from its key strokes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "state/key_stroke.hpp"

/// What the player did with one letter when it was the one wanted.
struct LetterFigures {
    int presses = 0;  ///< keys pressed while this letter was wanted
    int correct = 0;
    /// Sum of the typing seconds since the key before, over the presses that had one.
    double intervalSum = 0;
    int intervals = 0;
    std::map<std::string, int> typedInstead;  ///< wrong letter → how often

    double MeanInterval() const { return intervals > 0 ? intervalSum / intervals : 0; }
};

struct Confusion {
    std::string expected;
    std::string typed;
    int count = 0;
    bool operator==(const Confusion&) const = default;
};

struct TypingFigures {
    int lettersTyped = 0;  ///< every key pressed; judged or not yet
    int correct = 0;
    int wrong = 0;
    int misfires = 0;
    double accuracy = 0;  ///< correct / lettersTyped; 0 with no key
    double wpm = 0;       ///< correct letters / 5 per minute of typing time
    double typingSeconds = 0;
    int bestStreak = 0;  ///< most correct keys in a row; a wrong key or a misfire ends a run
    std::map<std::string, LetterFigures> perLetter;  ///< by wanted letter
    std::vector<Confusion> confusions;               ///< most frequent first, then by letters
    std::map<std::string, int> missedWords;  ///< word → wrong keys while it was the target
};

/// The figures of `strokes` (in the order the keys went down) over `typingSeconds`.
TypingFigures SummariseTyping(const std::vector<KeyStroke>& strokes, double typingSeconds);

/// Words per minute for `correctLetters` typed in `seconds`, five letters a word.
double WordsPerMinute(int correctLetters, double seconds);
