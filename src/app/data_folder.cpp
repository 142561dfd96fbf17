#include "app/data_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/data_folder_lock.hpp"
#include "platform/visible_text.hpp"

namespace fs = std::filesystem;

namespace {

// Paths are shown whole up to a length no real folder reaches.
constexpr std::size_t kShownPathLength = 1024;

struct Choice {
    fs::path dir;           ///< empty: no folder can be named
    const char* namedBy{};  ///< the option or variable that named it; null for the default
};

Choice ChooseDataDir(const std::string& fromCommandLine) {
    if (!fromCommandLine.empty()) return {fromCommandLine, "--data-dir"};
    if (const char* env = std::getenv("KEYSTRIKE_DATA_DIR"); env && *env)
        return {env, "KEYSTRIKE_DATA_DIR"};
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return {fs::path(xdg) / "keystrike", nullptr};
    if (const char* home = std::getenv("HOME"); home && *home)
        return {fs::path(home) / ".local" / "share" / "keystrike", nullptr};
    return {};
}

const char* KindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a folder";
}

// Why the game cannot keep its files in `dir`, or empty when it can: the folder exists (or
// is made), and a file can be made in it and removed again.
std::string WhyUnusable(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return std::string("it is ") + KindOf(st.st_mode) + ", not a folder";
    } else {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return "it cannot be made (" + ec.message() + ")";
    }
    const std::string probe =
        (dir / (".keystrike-probe." + std::to_string(static_cast<long>(::getpid())))).string();
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::string("nothing can be written in it (") + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace

std::optional<StartupRefusal> CheckDataFolder(AppOptions& o) {
    const Choice choice = ChooseDataDir(o.dataDir);
    if (choice.dir.empty()) return std::nullopt;  // ResolveDataDir says so
    const std::string why = WhyUnusable(choice.dir);
    if (why.empty()) {
        o.dataDir = choice.dir.string();
        return std::nullopt;
    }
    const std::string shown =
        "\"" + platform::ShownText(choice.dir.string(), kShownPathLength) + "\"";
    if (choice.namedBy)
        return StartupRefusal{2, std::string(choice.namedBy) + " names " + shown +
                                     " as the data folder, but " + why + "."};
    return StartupRefusal{1, "the data folder " + shown + " cannot be used: " + why +
                                 "; start with --data-dir naming a folder that can."};
}

std::string ResolveDataDir(const std::string& fromCommandLine) {
    const fs::path dir = ChooseDataDir(fromCommandLine).dir;
    if (dir.empty()) {
        std::fprintf(stderr,
                     "keystrike: no data folder (set --data-dir); progress will not be saved\n");
        return "";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(
            stderr,
            "keystrike: cannot create the data folder %s (%s); progress will not be saved\n",
            platform::ShownText(dir.string(), kShownPathLength).c_str(), ec.message().c_str());
        return "";
    }
    return dir.string();
}

bool LockDataFolder(const std::string& dataDir, std::unique_ptr<platform::DataFolderLock>& lock,
                    std::string& error) {
    if (dataDir.empty()) return true;
    // Without the lock a second copy could save over this one's coins: never run unlocked.
    return platform::DataFolderLock::Take(dataDir, lock, error) ==
           platform::DataFolderLock::Outcome::Held;
}
