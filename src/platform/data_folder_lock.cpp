/*
 * Opens or creates the lock file, tries flock on it without waiting, and hands the descriptor to a
 * DataFolderLock that closes it on destruction. Where flock is not compiled in, opening the file
 * is enough for Held.
 */
#include "platform/data_folder_lock.hpp"

#include <fcntl.h>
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

DataFolderLock::Outcome DataFolderLock::Take(const std::string& dataDir,
                                             std::unique_ptr<DataFolderLock>& lock,
                                             std::string& problem) {
    problem.clear();
    // Releases a lock passed in before opening again: flock belongs to the open file description,
    // so a second open in this same process would conflict with the first and give InUse.
    lock.reset();
    const std::filesystem::path dir(dataDir);
    const std::string path = (dir / kFileName).string();
    int fd;
    do {
        // O_CLOEXEC keeps an exec'd child from inheriting the descriptor and holding the lock
        // after the game ends.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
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
        // Saved first, as close may overwrite errno.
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
    RemoveStaleTemporaries((dir / "prefs").string());
    RemoveStaleTemporaries((dir / "leaderboards").string());
    lock.reset(new DataFolderLock(fd));
    return Outcome::Held;
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace platform
