/*
 * Function-local statics hold the lines, the echo flag and the one open file, and no lock guards
 * them, so calls must not overlap between threads. Write stores and echoes a line, then hands it
 * to Append, which does nothing until KeepInFile has opened a file. KeepInFile and Append both
 * open through Open, so the size limit holds at the start of a run and during it.
 */
#include "platform/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// A long run must not grow the log without bound: keep the most recent lines.
constexpr std::size_t kMaxLines = 10000;

struct LogFile {
    std::string path;
    int fd = -1;
    bool rotates = false;  ///< a regular file (a device such as /dev/stderr is not moved)
    std::size_t bytes = 0;
};
LogFile& File() {
    static LogFile file;
    return file;
}

int OpenForAppending(const std::string& path) {
    // O_NONBLOCK makes a FIFO without a reader fail at once instead of hanging the game, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0644);
}

// Opens the file, moving a full one aside first. False with errno set.
bool Open(LogFile& f) {
    struct stat st {};
    // The move must come before the open, since a descriptor would follow the renamed file.
    if (::stat(f.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) >= Log::kMaxFileBytes)
        std::rename(f.path.c_str(), (f.path + ".1").c_str());
    f.fd = OpenForAppending(f.path);
    if (f.fd < 0) return false;
    // Asks the opened descriptor, not the path, so the answer is about the file that will be
    // written.
    if (::fstat(f.fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISDIR(st.st_mode) ||
        S_ISSOCK(st.st_mode)) {
        ::close(f.fd);
        f.fd = -1;
        // Set after close, which may change errno itself; KeepInFile turns it into the reason.
        errno = EINVAL;
        return false;
    }
    f.rotates = S_ISREG(st.st_mode);
    f.bytes = f.rotates ? static_cast<std::size_t>(st.st_size) : 0;
    return true;
}

void Append(const std::string& line) {
    LogFile& f = File();
    if (f.fd < 0) return;
    if (f.rotates && f.bytes >= Log::kMaxFileBytes) {
        ::close(f.fd);
        f.fd = -1;
        // On failure fd stays -1, so later lines skip the file until KeepInFile is called again.
        if (!Open(f)) return;
    }
    char stamp[16] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &local);
    const std::string text = stamp + line + "\n";
    // One write, so lines of two copies of the game never mix; a full disk loses the line.
    const ssize_t n = ::write(f.fd, text.data(), text.size());
    if (n > 0) f.bytes += static_cast<std::size_t>(n);
}

}  // namespace

void Log::Write(const std::string& line) {
    auto& lines = Store();
    // Drops the oldest 5000 of 10000 lines together, so the costly shift happens once in 5000
    // writes rather than on each.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back(line);
    if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
    Append(line);
}
const std::vector<std::string>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

bool Log::KeepInFile(const std::string& path, std::string& problem) {
    LogFile& f = File();
    if (f.fd >= 0) ::close(f.fd);
    f = LogFile{path};
    if (!Open(f)) {
        problem = std::strerror(errno);
        return false;
    }
    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) != nullptr)
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S %z", &local);
    Append(std::string("--- keystrike ") + KEYSTRIKE_VERSION + " starts, " + date + ", process " +
           std::to_string(static_cast<long>(::getpid())));
    return true;
}

void Log::WriteToFileOnly(const std::string& line) { Append(line); }

}  // namespace platform
