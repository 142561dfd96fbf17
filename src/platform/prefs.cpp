// The preferences store: one file per key under `<dataDir>/prefs`, written durably.
#include "platform/prefs.hpp"

#include <filesystem>
#include <system_error>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/safe_name.hpp"

namespace platform {
namespace {

// Keys may also hold dots ("save.unreadable"); the key check keeps them from forming "..".
bool IsKeyChar(char c) { return IsSafeNameChar(c) || c == '.'; }

// Keys are echoed in log lines; keep a hostile one from filling the log or the terminal.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 64)) out += IsKeyChar(c) ? c : '?';
    return out;
}

}  // namespace

bool Prefs::IsValidKey(const std::string& key) {
    if (key.empty() || key.size() > 64 || key.front() == '.') return false;
    if (key.find("..") != std::string::npos || key.ends_with(".tmp")) return false;
    for (char c : key) {
        if (!IsKeyChar(c)) return false;
    }
    return true;
}

Prefs::Prefs(std::string dataDir) : dataDir_(std::move(dataDir)) {}

std::string Prefs::PathOf(const std::string& key) const {
    if (inMemory()) return {};
    return (std::filesystem::path(dataDir_) / "prefs" / key).string();
}

std::optional<std::string> Prefs::Get(const std::string& key) const {
    if (!IsValidKey(key)) return std::nullopt;
    if (inMemory()) {
        const auto it = memory_.find(key);
        if (it == memory_.end()) return std::nullopt;
        return it->second;
    }
    return ReadWholeFile(PathOf(key));
}

bool Prefs::Set(const std::string& key, const std::string& text) {
    if (!IsValidKey(key)) {
        Log::Write("prefs: refused to store invalid key \"" + Printable(key) + "\"");
        return false;
    }
    if (inMemory()) {
        memory_[key] = text;
        return true;
    }
    const std::filesystem::path folder = std::filesystem::path(dataDir_) / "prefs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Write("prefs: cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    std::string problem;
    const bool written = WriteFileDurably(PathOf(key), text, problem);
    if (!problem.empty()) Log::Write("prefs: " + problem);
    return written;
}

bool Prefs::Remove(const std::string& key) {
    if (!IsValidKey(key)) return false;
    if (inMemory()) {
        memory_.erase(key);
        return true;
    }
    const std::string path = PathOf(key);
    std::error_code ec;
    std::filesystem::remove(TempPathFor(path), ec);
    // remove() reports no error for a file that is already absent.
    std::filesystem::remove(path, ec);
    return !ec;
}

}  // namespace platform
