// One game per data folder. Two copies of the game on one folder would each save their own
// idea of the coins over the other's, so the first copy holds an exclusive lock (flock) on
// `<dataDir>/keystrike.lock` for as long as it runs; the lock goes with the process, even
// when it is killed. A lock entry that is not a regular file (a folder, a link, a FIFO) is
// replaced by one; a lock that cannot be taken at all is said, never run without. In the
// browser flock does nothing and this lock always succeeds: there the page holds a Web Lock
// across tabs instead (src/web/keystrike-page.js).
#pragma once

#include <memory>
#include <string>

namespace platform {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "keystrike.lock";

    enum class Outcome {
        Held,         ///< `lock` holds the folder until it is destroyed
        InUse,        ///< another process holds it: the game is already running there
        Unavailable,  ///< no lock could be taken (a read-only folder, a lock file of another
                      ///< user that cannot be opened, ...): the game must not run there
    };
    /// Takes the lock of `dataDir`. On anything but Held, `problem` is one sentence that
    /// says the game is already running with that folder, or why there is no lock. Stale
    /// temporary files of interrupted writes are removed from every folder the game writes
    /// through them once the lock is held (nobody else can be writing them then).
    static Outcome Take(const std::string& dataDir, std::unique_ptr<DataFolderLock>& lock,
                        std::string& problem);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
