#include "platform/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__unix__) || defined(__APPLE__)
#include <sys/file.h>
#define KEYSTRIKE_HAVE_FLOCK 1
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/durable_file.hpp"

namespace platform {
namespace {

// The folders of the data folder that writes go through temporary files in.
constexpr const char* kWrittenFolders[] = {"prefs", "leaderboards", "words", "replays"};

int OpenLockFile(const std::string& path) {
    // Read-only is enough for flock, so a lock file left by another user that we may still
    // read serves as well. No blocking (a FIFO), no following a link, no terminal.
    int fd;
    do {
        fd = ::open(path.c_str(),
                    O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool IsRegularFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

#if defined(KEYSTRIKE_HAVE_FLOCK)
// Holds the data folder itself locked while the lock entry is mended, so that two copies
// starting together never both remove what the other has just put there.
class FolderGuard {
public:
    explicit FolderGuard(const std::string& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    int fd_;
};
#else
struct FolderGuard {
    explicit FolderGuard(const std::string&) {}
};
#endif

// Replaces a lock entry that is not a regular file (a folder, a link, a FIFO, a device) by
// nothing, so that the next open makes a regular one. An empty folder goes; a folder with
// something in it is left for the player to look at. Empty `problem` when mended.
void RemoveUnusableEntry(const std::string& path, std::string& problem) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;  // gone meanwhile: nothing to mend
    if (S_ISREG(st.st_mode)) return;              // made by the other copy meanwhile
    const int removed = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    if (removed != 0 && errno != ENOENT)
        problem = "the lock file " + path +
                  " is not a regular file and cannot be replaced: " + std::strerror(errno) + ".";
}

}  // namespace

DataFolderLock::Outcome DataFolderLock::Take(const std::string& dataDir,
                                             std::unique_ptr<DataFolderLock>& lock,
                                             std::string& problem) {
    problem.clear();
    lock.reset();
    const std::filesystem::path dir(dataDir);
    const std::string path = (dir / kFileName).string();
    int fd = OpenLockFile(path);
    const bool unusableEntry =
        fd < 0 ? (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == EMLINK)
               : !IsRegularFile(fd);
    if (unusableEntry) {
        // Any link (a link is never followed to a lock elsewhere), a folder, a FIFO, a
        // socket or a device where the lock file belongs.
        if (fd >= 0) ::close(fd);
        FolderGuard guard(dataDir);
        RemoveUnusableEntry(path, problem);
        if (!problem.empty()) return Outcome::Unavailable;
        fd = OpenLockFile(path);
        if (fd >= 0 && !IsRegularFile(fd)) {
            ::close(fd);
            problem = "the lock file " + path + " is not a regular file.";
            return Outcome::Unavailable;
        }
    }
    if (fd < 0) {
        problem = "cannot open the lock file " + path + ": " + std::strerror(errno) + ".";
        return Outcome::Unavailable;
    }
#if defined(KEYSTRIKE_HAVE_FLOCK)
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            problem = "the game is already running with the data folder " + dataDir +
                      "; close it first, or start this one with another --data-dir.";
            return Outcome::InUse;
        }
        problem = "cannot lock " + path + ": " + std::strerror(err) + ".";
        return Outcome::Unavailable;
    }
#endif
    for (const char* folder : kWrittenFolders) RemoveStaleTemporaries((dir / folder).string());
    lock.reset(new DataFolderLock(fd));
    return Outcome::Held;
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace platform
