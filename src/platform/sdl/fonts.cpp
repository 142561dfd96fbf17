/*
 * Looks up each font file in turn through packaged resources, fixed directories and a child
 * process, so the process starts only when no earlier place has the file. An empty string means
 * "not found" at each step, and the first hit ends the search.
 */
#include "platform/sdl/fonts.hpp"

#include <cstdio>
#include <filesystem>

#include "platform/resources.hpp"

namespace platform::sdl {
namespace {

bool IsFile(const std::string& path) {
    // With an error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Asks fontconfig; accepts the answer only if it really is DejaVu Sans (fc-match names a
// substitute when the family is missing).
std::string AskFontconfig(const char* pattern, const char* expectedFile) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    // The pattern sits inside single quotes for the shell, so it must not contain one itself.
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // The file name must match exactly: a request for DejaVuSans-Bold.ttf answered with
    // DejaVuSans.ttf is refused.
    if (std::filesystem::path(out).filename() == expectedFile && IsFile(out)) return out;
#else
    (void)pattern;
    (void)expectedFile;
#endif
    return "";
}

std::string Find(const Resources& resources, const char* file, const char* pattern) {
    if (auto packaged = resources.Find(std::string("fonts/") + file); !packaged.empty())
        return packaged;
    // Debian/Ubuntu, Fedora, Arch, and a home-made install.
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu-sans-fonts/",
          "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"}) {
        std::string path = std::string(dir) + file;
        if (IsFile(path)) return path;
    }
    return AskFontconfig(pattern, file);
}

}  // namespace

FontFiles FindFonts(const Resources& resources) {
    FontFiles f;
    f.regular = Find(resources, "DejaVuSans.ttf", "DejaVu Sans:style=Book");
    // Without a regular face the bold one is not looked for, and both paths stay empty.
    if (f.regular.empty()) return f;
    f.bold = Find(resources, "DejaVuSans-Bold.ttf", "DejaVu Sans:style=Bold");
    if (f.bold.empty()) f.bold = f.regular;
    return f;
}

}  // namespace platform::sdl
