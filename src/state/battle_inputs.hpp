// Everything the rules of one battle read from outside it, fixed as the battle starts: the
// seed of the rules' random stream, the battle's starting state (level parameters, lives,
// the hit streak carried over, coins), the language, the word list (a built-in one by
// number, or the player's own by id and a hash of its words) and the letters ships lean to
// when practice is on. A replay's header is these; a replay hands them back for the battle
// it plays, so that the battle reads nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/battle_state.hpp"

struct BattleInputs {
    std::uint64_t seed = 0;
    BattleState start;
    std::string language;  ///< as stored ("rus", "eng", or another text kept as it was)
    std::int32_t builtInList = 0;
    std::string playerListId;  ///< empty: the built-in list
    std::uint64_t playerListHash = 0;
    std::vector<std::string> practised;  ///< empty: practice is off (or nothing is weak yet)
};
