// Runs a check while a folder is read-only, for root too: root writes through permission
// bits, so for root the folder is bind-mounted read-only onto itself in a mount namespace
// of a child process of its own (nothing outside that child sees the mount). Others get the
// permission bits taken away for the duration of the check.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

enum class ReadOnlyRun { Passed, Failed, Unavailable };

/// `check` returns true when what it saw was right.
inline ReadOnlyRun WithReadOnlyFolder(const std::filesystem::path& folder,
                                      const std::function<bool()>& check) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        const auto before = fs::status(folder).permissions();
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const bool ok = check();
        fs::permissions(folder, before);
        return ok ? ReadOnlyRun::Passed : ReadOnlyRun::Failed;
    }
    const pid_t child = ::fork();
    if (child < 0) return ReadOnlyRun::Unavailable;
    if (child == 0) {
        const std::string dir = folder.string();
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0) {
            ::_exit(77);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (!WIFEXITED(status)) return ReadOnlyRun::Failed;
    if (WEXITSTATUS(status) == 77) return ReadOnlyRun::Unavailable;
    return WEXITSTATUS(status) == 0 ? ReadOnlyRun::Passed : ReadOnlyRun::Failed;
}
