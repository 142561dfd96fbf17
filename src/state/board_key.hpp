// The online board a battle belongs to: `<mode>-<language>-<list>`, mode level1…level6 or
// endless, language rus or eng, list 0…3 (the built-in lists), e.g. "endless-rus-1". The
// game names the board of each battle it sends with it, and the service checks a replay's
// board with the same function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/replay.hpp"

namespace boards {

struct BoardKey {
    int level = 0;  ///< 0: endless
    std::string language;
    int list = 0;
    std::string Text() const;
};

std::optional<BoardKey> ParseBoardKey(std::string_view key);
/// The board a replay's battle was played on; nullopt for a battle no board holds (a level
/// out of range, another language, a list out of range).
std::optional<BoardKey> BoardOf(const replay::Replay& r);
/// The same from the battle's inputs.
std::optional<BoardKey> BoardOf(const BattleInputs& in);

}  // namespace boards
