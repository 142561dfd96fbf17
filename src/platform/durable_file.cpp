// Crash-safe whole-file writes: temporary file, fsync, rename, fsync of the folder.
#include "platform/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace platform {
namespace {

int (*g_fileFsync)(int) = nullptr;

int FileFsync(int fd) { return g_fileFsync != nullptr ? g_fileFsync(fd) : ::fsync(fd); }

std::string Describe(const char* step, const std::string& path, int err) {
    return std::string(step) + " " + path + ": " + std::strerror(err);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

enum class TempResult { Written, Failed, NotFlushed };

// Writes `text` to a fresh `tmp`, flushes and closes it. On anything but Written the
// temporary file is removed again.
TempResult WriteTemp(const std::string& tmp, const std::string& text, std::string& problem) {
    // A stale temporary file from an interrupted write goes first; O_EXCL then makes sure
    // the text goes into a new file of our own, never through a link left in its place.
    ::unlink(tmp.c_str());
    const int fd = OpenRetrying(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = Describe("cannot create", tmp, errno);
        return TempResult::Failed;
    }
    TempResult result = TempResult::Written;
    if (!WriteAll(fd, text)) {
        problem = Describe("cannot write", tmp, errno);
        result = TempResult::Failed;
    } else if (FileFsync(fd) != 0) {
        problem = Describe("cannot flush", tmp, errno);
        result = TempResult::NotFlushed;
    }
    // close can report a deferred write error (NFS and the like): as bad as a failed flush.
    if (::close(fd) != 0 && result == TempResult::Written) {
        problem = Describe("cannot close", tmp, errno);
        result = TempResult::NotFlushed;
    }
    if (result != TempResult::Written) ::unlink(tmp.c_str());
    return result;
}

// Flushes the folder entry of a rename. Some file systems cannot fsync a folder at all
// (EINVAL); there the rename is as durable as that file system allows.
std::string FlushFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const int dfd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return Describe("cannot open folder", folder, errno);
    std::string problem;
    if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        problem = Describe("cannot flush folder", folder, errno);
    }
    ::close(dfd);
    return problem;
}

}  // namespace

std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

bool WriteFileDurably(const std::string& path, const std::string& text, std::string& problem) {
    problem.clear();
    const std::string tmp = TempPathFor(path);
    TempResult result = WriteTemp(tmp, text, problem);
    if (result == TempResult::NotFlushed) {
        // Never flush that file again: write a new one, once.
        std::string both = problem;
        result = WriteTemp(tmp, text, problem);
        if (result != TempResult::Written) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a + b + c here.
            both.append("; again on a fresh file: ").append(problem);
            problem = std::move(both);
        }
    }
    if (result != TempResult::Written) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        problem = Describe("cannot rename over", path, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    problem = FlushFolder(path);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

void SetFileFsyncForTesting(int (*fsyncFn)(int)) { g_fileFsync = fsyncFn; }

}  // namespace platform
