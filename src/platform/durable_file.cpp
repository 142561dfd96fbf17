// Stored-file reads that check the kind of file first, and crash-safe whole-file writes:
// temporary file, fsync, rename, fsync of the folder.
#include "platform/durable_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/storage_sync.hpp"

namespace platform {
namespace {

int (*g_fileFsync)(int) = nullptr;
int (*g_readOpen)(const char*, int) = nullptr;
ssize_t (*g_readRead)(int, void*, std::size_t) = nullptr;

int FileFsync(int fd) { return g_fileFsync != nullptr ? g_fileFsync(fd) : ::fsync(fd); }
int ReadOpen(const char* path, int flags) {
    return g_readOpen != nullptr ? g_readOpen(path, flags) : ::open(path, flags);
}
ssize_t ReadSome(int fd, void* buf, std::size_t count) {
    return g_readRead != nullptr ? g_readRead(fd, buf, count) : ::read(fd, buf, count);
}

// Temporary names: "<file>.<pid>.<counter>.tmp".
constexpr const char* kTempSuffix = ".tmp";
std::atomic<unsigned long> g_tempCounter{0};

std::string TempName(const std::string& path, unsigned long counter) {
    return path + "." + std::to_string(static_cast<long>(::getpid())) + "." +
           std::to_string(counter) + kTempSuffix;
}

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
TempResult WriteTemp(const std::string& tmp, const std::string& text, mode_t mode,
                     std::string& problem) {
    // The name is this process's own, but a crashed process of the same pid may have left
    // it: that goes first. O_EXCL then makes sure the text goes into a new file of our own,
    // never through a link left in its place.
    ::unlink(tmp.c_str());
    const int fd = OpenRetrying(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

// Where a write of `path` must go: the target of a link (which stays a link), else `path`.
// Empty, with `problem` set, when the link leads to no regular file.
std::string WriteTarget(const std::string& path, std::string& problem) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        problem = Describe("not replaced: the link leads nowhere,", path, errno);
        return {};
    }
    if (::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not replaced: " + path + " links to " + resolved + ", which is no regular file";
        return {};
    }
    return resolved;
}

}  // namespace

std::string TempPathFor(const std::string& path) { return TempName(path, g_tempCounter + 1); }

bool IsTemporaryName(const std::string& fileName) {
    // "<file>.<pid>.<counter>.tmp", or the "<file>.tmp" of earlier versions. No stored
    // file's name ends so: the store refuses such keys.
    return fileName.size() > std::strlen(kTempSuffix) && fileName.ends_with(kTempSuffix);
}

void RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto status = it->symlink_status(ec);
        if (ec || std::filesystem::is_directory(status)) continue;
        if (IsTemporaryName(it->path().filename().string())) {
            std::error_code removeEc;
            std::filesystem::remove(it->path(), removeEc);
        }
    }
}

bool WriteFileDurably(const std::string& requested, const std::string& text, std::string& problem,
                      mode_t mode) {
    problem.clear();
    const std::string path = WriteTarget(requested, problem);
    if (path.empty()) return false;
    std::string tmp = TempName(path, ++g_tempCounter);
    TempResult result = WriteTemp(tmp, text, mode, problem);
    if (result == TempResult::NotFlushed) {
        // Never flush that file again: write a new one, once.
        std::string both = problem;
        tmp = TempName(path, ++g_tempCounter);
        result = WriteTemp(tmp, text, mode, problem);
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
    StorageWritten();
    return true;
}

StoredFile ReadStoredFile(const std::string& path, std::size_t maxBytes) {
    using Outcome = StoredFile::Outcome;
    StoredFile out;
    auto fail = [&](Outcome outcome, std::string problem) {
        out.outcome = outcome;
        out.problem = std::move(problem);
        out.text.clear();
        return out;
    };
    // The kind of file first, without opening it: opening a FIFO for reading waits for a
    // writer, and a device may never end.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // ENOTDIR: a part of the path is a file, so nothing can be stored under it.
        if (errno == ENOENT || errno == ENOTDIR) return out;  // Absent
        return fail(Outcome::Failed, Describe("cannot look at", path, errno));
    }
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) {
            return fail(Outcome::WrongKind, path + " is a link to nothing");
        }
        return fail(Outcome::Failed, Describe("cannot follow the link", path, errno));
    }
    if (!S_ISREG(st.st_mode)) {
        const char* kind = S_ISDIR(st.st_mode)    ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a FIFO"
                           : S_ISSOCK(st.st_mode) ? "a socket"
                                                  : "a device";
        return fail(Outcome::WrongKind, path + " is " + kind + ", not a file");
    }
    auto tooLarge = [&] {
        return fail(Outcome::TooLarge,
                    path + " is larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();

    // O_NONBLOCK: should a FIFO take the file's place after the check, open does not wait.
    int fd;
    do {
        fd = ReadOpen(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return out;  // gone since the check: absent
        return fail(Outcome::Failed, Describe("cannot open", path, errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Outcome::WrongKind, path + " changed into something other than a file");
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ReadSome(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(Outcome::Failed, Describe("cannot read", path, err));
        }
        if (n == 0) break;
        out.text.append(buf, static_cast<std::size_t>(n));
        if (out.text.size() > maxBytes) {  // grew since the check
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    out.outcome = Outcome::Read;
    return out;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    StoredFile file = ReadStoredFile(path);
    if (file.outcome != StoredFile::Outcome::Read) return std::nullopt;
    return std::move(file.text);
}

void SetFileReadForTesting(int (*openFn)(const char*, int),
                           ssize_t (*readFn)(int, void*, std::size_t)) {
    g_readOpen = openFn;
    g_readRead = readFn;
}

void SetFileFsyncForTesting(int (*fsyncFn)(int)) { g_fileFsync = fsyncFn; }

}  // namespace platform
