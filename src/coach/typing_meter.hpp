// The coach's ear in the battle: every key the battle keyboard fires, how its shell ended,
// and the battle's typing time. Kept in the game session (state/game_session.hpp).
//
// Typing time is the battle time in which the player had something to type: it runs while
// the keyboard is shown (not during the pause, not after the battle's end) and a ship is on
// the field. The typing clock of the battle scene adds to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/key_stroke.hpp"
#include "state/typing_figures.hpp"

/// A key's place in the meter: which battle and which key of it.
struct StrokeId {
    std::uint64_t battle = 0;  ///< 0: not recorded
    std::size_t index = 0;
};

class TypingMeter {
public:
    /// A new battle, beginning at game time `now`: no keys, no typing time.
    static void BeginBattle(double now = 0);
    /// A key went down with `typed` on it.
    static StrokeId Press(const std::string& typed);
    /// How the key's shell ended. Only the first verdict counts, and none after the battle's
    /// end or for a key of an earlier battle.
    static void Resolve(StrokeId id, KeyOutcome outcome, const std::string& expected = "",
                        const std::string& word = "");
    static void AddTypingTime(double seconds);

    /// The battle's end: its figures are fixed from now on. True when this call ended it (a
    /// second call in the same battle, or one with no battle begun, changes nothing).
    static bool EndBattle(double now = 0);
    /// Game seconds from the battle's beginning to its end (pauses included).
    static double battleSeconds();
    static bool battleOver();
    /// The figures so far (fixed once the battle is over).
    static TypingFigures Figures();
    static double typingSeconds();
    static const std::vector<KeyStroke>& strokes();

    /// This session's meter starts over: no battle begun.
    static void Reset();
};
