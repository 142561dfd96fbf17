#include "state/online_board_key.hpp"

#include "state/board_key.hpp"

std::string OnlineBoardKey(int level, bool infinity, const std::string& language, int list) {
    // The key a battle of these inputs is sent with, spelt by the one function of both.
    BattleInputs in;
    in.start.level = level;
    in.start.infinityMode = infinity;
    in.language = language;
    in.builtInList = list;
    const auto board = boards::BoardOf(in);
    return board ? board->Text() : std::string();
}
