/*
 * Opens, writes, flushes and closes in turn, reporting the first failure.
 */
#include "platform/output_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& problem) {
    problem.clear();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        problem = std::strerror(errno);
        return false;
    }
    bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    // Saved now because fclose may overwrite errno.
    int err = errno;
    // The file is closed even after a failed write, but then the earlier reason is kept.
    if (std::fclose(out) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) problem = std::strerror(err);
    return written;
}

}  // namespace platform
