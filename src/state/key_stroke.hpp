// One key of a battle as the coach sees it: the letter typed, the letter the game wanted,
// and how the shell it fired ended.
#pragma once

#include <string>

enum class KeyOutcome {
    Pending,  ///< the shell is still flying
    Right,    ///< took a letter off its target
    Wrong,    ///< reached the target with another letter
    Misfire,  ///< found no ship: none started with it, or its target was gone first
};

struct KeyStroke {
    std::string typed;     ///< the letter of the key
    std::string expected;  ///< the letter the target showed first; empty for a misfire
    std::string word;      ///< the target's whole word; empty for a misfire
    KeyOutcome outcome = KeyOutcome::Pending;
    double typingAt = 0;  ///< seconds of typing time (see TypingMeter) when the key went down
};
