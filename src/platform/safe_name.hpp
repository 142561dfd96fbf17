// The characters a name may use when it becomes part of a file name (a preferences key, a
// leaderboard id): ASCII letters, digits, '_' and '-'. Nothing a shell, a path or a
// terminal treats specially.
#pragma once

namespace platform {

inline bool IsSafeNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace platform
