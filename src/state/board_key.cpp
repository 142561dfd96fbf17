/*
 * Turns a battle into the key of its board and back: BoardOf picks the board from the battle's
 * inputs, Text spells it, and ParseBoardKey accepts just the spellings Text gives for the boards
 * BoardOf can return.
 */
#include "state/board_key.hpp"

namespace boards {

std::string BoardKey::Text() const {
    return (level == 0 ? std::string("endless") : "level" + std::to_string(level)) + "-" +
           language + "-" + std::to_string(list);
}

std::optional<BoardKey> ParseBoardKey(std::string_view key) {
    BoardKey b;
    std::string_view rest;
    if (key.rfind("endless-", 0) == 0) {
        rest = key.substr(8);
    } else if (key.size() > 7 && key.rfind("level", 0) == 0 && key[5] >= '1' && key[5] <= '6' &&
               key[6] == '-') {
        b.level = key[5] - '0';
        rest = key.substr(7);
    } else {
        return std::nullopt;
    }
    // The rest must be five characters such as "rus-1": three of language, a dash and one digit
    // from 0 to 3.
    if (rest.size() != 5 || rest[3] != '-' || rest[4] < '0' || rest[4] > '3') return std::nullopt;
    b.language = std::string(rest.substr(0, 3));
    if (b.language != "rus" && b.language != "eng") return std::nullopt;
    b.list = rest[4] - '0';
    return b;
}

std::optional<BoardKey> BoardOf(const BattleInputs& in) {
    BoardKey b;
    // The endless flag wins over the level number; without it, level 0 has no board.
    if (in.start.infinityMode) {
        b.level = 0;
    } else if (in.start.level >= 1 && in.start.level <= 6) {
        b.level = in.start.level;
    } else {
        return std::nullopt;
    }
    if (in.language != "rus" && in.language != "eng") return std::nullopt;
    if (in.builtInList < 0 || in.builtInList > 3) return std::nullopt;
    b.language = in.language;
    b.list = in.builtInList;
    return b;
}

std::optional<BoardKey> BoardOf(const replay::Replay& r) { return BoardOf(r.inputs); }

}  // namespace boards
