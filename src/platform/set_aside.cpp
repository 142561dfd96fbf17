/*
 * Names, lists, prunes and makes the copies of files kept aside. MoveAside drives the rest: it
 * draws names from AsideNameOf until one is free, renames the entry, then prunes and tells the
 * player. The base name, time and number are read back out of the file name alone, so AsideNameOf
 * and the parsing in AsideBaseOf and Age must change together.
 */
#include "platform/set_aside.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/civil_time.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace platform {
namespace {

constexpr const char* kMark = ".unreadable-";
// Must equal the length of kMark: the parsers skip this many characters from where the mark
// starts.
constexpr std::size_t kMarkLength = 12;
constexpr std::size_t kTimeLength = 20;  // YYYYMMDDThhmmss.mmmZ

std::atomic<unsigned long> g_copies{0};

std::int64_t MillisecondsSinceEpochNow() {
#if defined(__EMSCRIPTEN__)
    // The C library's clock has a 32-bit time_t; the browser's clock has no such limit.
    return static_cast<std::int64_t>(emscripten_date_now());
#else
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
#endif
}

// "YYYYMMDDThhmmss.mmmZ" of now: two runs of the game one after the other never share a
// millisecond, so their copies never share a name.
std::string CompactUtcNow() {
    const std::int64_t ms = MillisecondsSinceEpochNow();
    std::string out;
    for (char c : FormatUtcSeconds(ms / 1000))
        if (c != '-' && c != ':' && c != 'Z') out += c;
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(ms % 1000));
    return out + fraction;
}

bool AllDigits(const std::string& text) {
    // The limit of 18 digits keeps std::stoull in Age within range and still admits the 17 digits
    // of a date.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The time and number of an aside name, for putting copies in the order they were made.
std::pair<std::string, unsigned long long> Age(const std::string& fileName) {
    // Call only with names AsideBaseOf accepted: nothing here checks that the mark was found. The
    // fixed-width time compares as text, the number as an integer, so 10 follows 9.
    const std::size_t at = fileName.rfind(kMark);
    const std::string rest = fileName.substr(at + kMarkLength);
    return {rest.substr(0, kTimeLength), std::stoull(rest.substr(kTimeLength + 1))};
}

}  // namespace

std::string AsideNameOf(const std::string& name) {
    return name + kMark + CompactUtcNow() + "-" + std::to_string(++g_copies);
}

std::string AsideBaseOf(const std::string& fileName) {
    // The last mark counts, so a copy of a copy belongs to the copy it was made from.
    const std::size_t at = fileName.rfind(kMark);
    if (at == std::string::npos || at == 0) return {};
    const std::string rest = fileName.substr(at + kMarkLength);
    // The length test comes first to keep the indexing in range: 20 characters of time, a dash and
    // at least one digit.
    if (rest.size() < kTimeLength + 2 || rest[kTimeLength] != '-' || rest[8] != 'T' ||
        rest[15] != '.' || rest[kTimeLength - 1] != 'Z')
        return {};
    const std::string date = rest.substr(0, 8) + rest.substr(9, 6) + rest.substr(16, 3);
    if (!AllDigits(date) || !AllDigits(rest.substr(kTimeLength + 1))) return {};
    return fileName.substr(0, at);
}

std::vector<std::string> AsideCopiesOf(const std::string& folder, const std::string& name) {
    std::vector<std::string> copies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (AsideBaseOf(file) == name) copies.push_back(file);
    }
    std::sort(copies.begin(), copies.end(),
              [](const std::string& a, const std::string& b) { return Age(a) < Age(b); });
    return copies;
}

void PruneAsideCopies(const std::string& folder, const std::string& name) {
    const std::vector<std::string> copies = AsideCopiesOf(folder, name);
    std::error_code ec;
    if (copies.size() <= kAsideCopiesKept) return;
    // With 7 copies, i runs over 0 and 1, the two oldest.
    for (std::size_t i = 0; i + kAsideCopiesKept < copies.size(); ++i)
        std::filesystem::remove(std::filesystem::path(folder) / copies[i], ec);  // not a tree
}

std::string MoveAside(Notices& notices, const std::string& path, std::string& problem) {
    const std::filesystem::path from(path);
    std::filesystem::path to;
    std::error_code ec;
    // std::rename can replace an existing file, so a free name is found first; symlink_status
    // makes even a dangling link count as taken.
    do {
        to = from.parent_path() / AsideNameOf(from.filename().string());
    } while (std::filesystem::exists(std::filesystem::symlink_status(to, ec)));
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        problem = std::strerror(errno);
        return {};
    }
    // Runs after the rename, so the new copy counts towards the limit.
    PruneAsideCopies(from.parent_path().string(), from.filename().string());
    notices.RaiseKeptAside(to.string());
    return to.string();
}

}  // namespace platform
