// Runs the real program of this build with some arguments, for tests of what a script that
// starts it sees: the exit code and what it wrote on stderr.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

const std::string kGame = std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike";

struct Ran {
    int exitCode = -1;
    std::string err;
};

/// `args` go through the shell as they are; `env` ("NAME=value ...") comes before the
/// program.
inline Ran RunGame(const std::string& args, const std::string& env = "") {
    const std::string command = env + " " + kGame + " " + args + " 2>&1 >/dev/null";
    Ran ran;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ran;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) ran.err += buf;
    const int status = ::pclose(pipe);
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}
