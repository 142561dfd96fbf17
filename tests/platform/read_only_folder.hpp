// Runs a check while a folder is read-only, for root too. Root writes through permission
// bits, so for root the check runs in a child process of its own: there the folder is
// bind-mounted read-only onto itself in a private mount namespace (nothing outside that
// child sees the mount), or, where mount namespaces are not allowed (a container without
// CAP_SYS_ADMIN), the child gives up the capabilities that override permission bits and
// the folder's write bits are taken away. Others get the write bits taken away directly.
// Under node (the browser build's tests) there is no read-only folder to be had: the file
// system ignores permission bits and there is no child process to mount in.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

enum class ReadOnlyRun { Passed, Failed, Unavailable };

#if defined(__EMSCRIPTEN__)
inline ReadOnlyRun WithReadOnlyFolder(const std::filesystem::path&, const std::function<bool()>&) {
    return ReadOnlyRun::Unavailable;
}
#else
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace read_only_detail {

inline bool MountReadOnly(const std::string& dir) {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

/// Drops, from this process only, the capabilities that let root ignore permission bits.
inline bool DropPermissionOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace read_only_detail

/// `check` returns true when what it saw was right.
inline ReadOnlyRun WithReadOnlyFolder(const std::filesystem::path& folder,
                                      const std::function<bool()>& check) {
    namespace fs = std::filesystem;
    const auto before = fs::status(folder).permissions();
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    if (::geteuid() != 0) {
        fs::permissions(folder, readOnly);
        const bool ok = check();
        fs::permissions(folder, before);
        return ok ? ReadOnlyRun::Passed : ReadOnlyRun::Failed;
    }
    const pid_t child = ::fork();
    if (child < 0) return ReadOnlyRun::Unavailable;
    if (child == 0) {
        if (!read_only_detail::MountReadOnly(folder.string())) {
            std::error_code ec;
            fs::permissions(folder, readOnly, ec);
            if (ec || !read_only_detail::DropPermissionOverrides()) ::_exit(77);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    fs::permissions(folder, before);
    if (!WIFEXITED(status)) return ReadOnlyRun::Failed;
    if (WEXITSTATUS(status) == 77) return ReadOnlyRun::Unavailable;
    return WEXITSTATUS(status) == 0 ? ReadOnlyRun::Passed : ReadOnlyRun::Failed;
}
#endif
