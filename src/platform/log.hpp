// The debug log: plain text lines. Each line goes to stderr (unless silenced) and is kept
// in memory so that the run report and the tests can read it; once a log file is kept, each
// line is also appended there, so that the warnings of the last runs can be read after the
// game has closed (a menu entry has no terminal) and attached to a bug report.
#pragma once

#include <cstddef>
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

    /// The size past which a log file is moved aside to "<path>.1" (replacing an older one)
    /// and begun again: at the start of a run, and whenever a run's lines reach it. The log
    /// of the last runs so takes at most twice this.
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    /// From now on every line also goes to the file at `path`, each with the time of day,
    /// after one line that says which run begins. False with the reason in `problem` when it
    /// cannot be opened; the log goes on without a file then. Opened without blocking.
    static bool KeepInFile(const std::string& path, std::string& problem);
    /// Appends `line` to the log file only (for a message already shown another way).
    static void WriteToFileOnly(const std::string& line);
};

}  // namespace platform
