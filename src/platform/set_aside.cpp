#include "platform/set_aside.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/civil_time.hpp"
#include "platform/notices.hpp"

namespace platform {
namespace {

constexpr const char* kMark = ".unreadable-";
constexpr std::size_t kMarkLength = 12;
constexpr std::size_t kTimeLength = 16;  // YYYYMMDDThhmmssZ

std::atomic<unsigned long> g_copies{0};

// "YYYYMMDDThhmmssZ" of now.
std::string CompactUtcNow() {
    std::string out;
    for (char c : FormatUtcSeconds(SecondsSinceEpochNow()))
        if (c != '-' && c != ':') out += c;
    return out;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The time and number of an aside name, for putting copies in the order they were made.
std::pair<std::string, unsigned long long> Age(const std::string& fileName) {
    const std::size_t at = fileName.rfind(kMark);
    const std::string rest = fileName.substr(at + kMarkLength);
    return {rest.substr(0, kTimeLength), std::stoull(rest.substr(kTimeLength + 1))};
}

}  // namespace

std::string AsideNameOf(const std::string& name) {
    return name + kMark + CompactUtcNow() + "-" + std::to_string(++g_copies);
}

std::string AsideBaseOf(const std::string& fileName) {
    const std::size_t at = fileName.rfind(kMark);
    if (at == std::string::npos || at == 0) return {};
    const std::string rest = fileName.substr(at + kMarkLength);
    if (rest.size() < kTimeLength + 2 || rest[kTimeLength] != '-' || rest[8] != 'T' ||
        rest[kTimeLength - 1] != 'Z')
        return {};
    const std::string date = rest.substr(0, 8) + rest.substr(9, 6);
    if (!AllDigits(date) || !AllDigits(rest.substr(kTimeLength + 1))) return {};
    return fileName.substr(0, at);
}

void PruneAsideCopies(const std::string& folder, const std::string& name) {
    std::vector<std::string> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (AsideBaseOf(file) == name) copies.push_back(file);
    }
    if (copies.size() <= kAsideCopiesKept) return;
    std::sort(copies.begin(), copies.end(),
              [](const std::string& a, const std::string& b) { return Age(a) < Age(b); });
    for (std::size_t i = 0; i + kAsideCopiesKept < copies.size(); ++i)
        std::filesystem::remove(std::filesystem::path(folder) / copies[i], ec);  // not a tree
}

void TellKeptAside(const std::string& path) { Notices::RaiseKeptAside(path); }

std::string MoveAside(const std::string& path, std::string& problem) {
    const std::filesystem::path from(path);
    std::filesystem::path to;
    std::error_code ec;
    do {
        to = from.parent_path() / AsideNameOf(from.filename().string());
    } while (std::filesystem::exists(std::filesystem::symlink_status(to, ec)));
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        problem = std::strerror(errno);
        return {};
    }
    PruneAsideCopies(from.parent_path().string(), from.filename().string());
    TellKeptAside(to.string());
    return to.string();
}

}  // namespace platform
