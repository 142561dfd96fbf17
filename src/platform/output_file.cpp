#include "platform/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace platform {
namespace {

volatile std::sig_atomic_t g_interruptions = 0;

// What a file of this kind is called, when the game will not write to it.
const char* RefusedKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISREG(mode) || S_ISCHR(mode)) return nullptr;
    return "not a file";
}

}  // namespace

std::string WhyNotWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (const char* kind = RefusedKind(st.st_mode)) return std::string("it is ") + kind;
        if (::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
        return {};
    }
    if (errno != ENOENT && errno != ENOTDIR) return std::strerror(errno);
    std::string parent = std::filesystem::path(path).parent_path().string();
    if (parent.empty()) parent = ".";
    if (::stat(parent.c_str(), &st) != 0) return "its folder " + parent + " does not exist";
    if (!S_ISDIR(st.st_mode)) return parent + " is not a folder";
    if (::access(parent.c_str(), W_OK | X_OK) != 0)
        return "its folder " + parent + " cannot be written (" + std::strerror(errno) + ")";
    return {};
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& problem) {
    problem.clear();
    // Without blocking: a FIFO put there since the start must not hold the game.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || RefusedKind(st.st_mode) != nullptr) {
        problem = std::string("it is ") +
                  (RefusedKind(st.st_mode) ? RefusedKind(st.st_mode) : "unusable");
        ::close(fd);
        return false;
    }
    // A device is written as it expects to be (a terminal that is full waits); a signal
    // still ends such a wait, since the game's handlers do not restart system calls.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::sig_atomic_t interruptionsBefore = g_interruptions;
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        if (g_interruptions != interruptionsBefore) {
            err = EINTR;
            break;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            err = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    if (err != 0) problem = std::strerror(err);
    return err == 0;
}

void InterruptOutputWrite() { g_interruptions = g_interruptions + 1; }

}  // namespace platform
