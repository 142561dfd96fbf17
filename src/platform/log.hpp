// The debug log: plain text lines. Each line goes to stderr (unless silenced) and is kept
// in memory so that the run report and the tests can read it.
#pragma once

#include <string>
#include <vector>

namespace platform {

class Log {
public:
    /// Appends one line to the debug log.
    static void Write(const std::string& line);
    /// Every line written since process start (or the last Clear).
    static const std::vector<std::string>& Lines();
    static void Clear();
    /// When false, lines are kept but not echoed to stderr (tests, headless runs).
    static void SetEcho(bool echo);
};

}  // namespace platform
