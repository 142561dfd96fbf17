/*
 * Turns the screen description into a file that another process can poll. The first failure, in
 * writing or in renaming, sets failed_, and from then on Write returns before it builds the
 * description, so a bad path costs one message instead of one per frame.
 */
#include "app/screen_probe_file.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/screen_probe.hpp"

std::unique_ptr<ScreenProbeFile> ScreenProbeFile::FromEnvironment() {
    const char* path = std::getenv("KEYSTRIKE_SCREEN_PROBE");
    if (path == nullptr || *path == '\0') return nullptr;
    return std::make_unique<ScreenProbeFile>(path);
}

ScreenProbeFile::ScreenProbeFile(std::string path) : path_(std::move(path)) {}

void ScreenProbeFile::Write(platform::Engine& engine, const RunBackend& backend) {
    if (failed_) return;
    const std::string text =
        DescribeScreen(engine, [&backend](platform::Vec2 p) { return backend.CanvasToWindow(p); });
    const std::string part = path_ + ".part";
    std::error_code ec;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // A stream that could not be opened fails here too, and the old file then stays in place.
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(part, path_, ec);
    if (ec) {
        failed_ = true;
        std::fprintf(stderr, "keystrike: cannot write the screen probe %s: %s\n", path_.c_str(),
                     ec.message().c_str());
    }
}
