#include "state/online_board_key.hpp"

#include "state/levels.hpp"

std::string OnlineBoardKey(int level, bool infinity, const std::string& language, int list) {
    if (!infinity && (level < 1 || level > static_cast<int>(kLevels.size()))) return {};
    if (language != "rus" && language != "eng") return {};
    if (list < 0 || list > 3) return {};
    const std::string mode = infinity ? std::string("endless") : "level" + std::to_string(level);
    return mode + "-" + language + "-" + std::to_string(list);
}
