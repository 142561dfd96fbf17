/*
 * Chooses the log's path from the options or the environment and hands it to platform::Log, which
 * does the writing.
 */
#include "app/log_file.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log.hpp"
#include "platform/visible_text.hpp"

namespace fs = std::filesystem;

std::string LogFilePath(const AppOptions& o) {
    if (!o.logPath.empty()) return o.logPath;
#if defined(__EMSCRIPTEN__)
    return {};
#else
    fs::path folder;
    // A variable that is set but empty counts as unset, so an empty XDG_STATE_HOME falls through
    // to HOME.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        folder = fs::path(state) / "keystrike";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "state" / "keystrike";
    else
        return {};
    return (folder / "keystrike.log").string();
#endif
}

void KeepLogFile(const AppOptions& o) {
    const std::string path = LogFilePath(o);
    if (path.empty()) return;
    std::error_code ec;
    // Missing folders are made only for the default path. Passing ec keeps create_directories from
    // throwing; KeepInFile's answer alone decides what is reported.
    if (o.logPath.empty()) fs::create_directories(fs::path(path).parent_path(), ec);
    std::string problem;
    if (!platform::Log::KeepInFile(path, problem))
        std::fprintf(stderr, "keystrike: cannot keep the log in %s: %s\n",
                     platform::ShownText(path, 1024).c_str(), problem.c_str());
}

void AlsoInLogFile(const std::string& message) { platform::Log::WriteToFileOnly(message); }
