/*
 * Unpack reads and checks the whole header before it touches the disk, then cuts the body into
 * files by adding up the sizes in header order. The helpers share one convention: no value means
 * success, and a string is the reason for the failure.
 */
#include "audio/sound_pack.hpp"

#include <charconv>
#include <fstream>
#include <system_error>
#include <vector>

namespace sound_pack {
namespace fs = std::filesystem;
namespace {

struct Entry {
    fs::path path;
    std::size_t size = 0;
};

// Judges the path by its text alone, without looking at the disk. "Music/mus1.ogg" passes;
// "../mus1.ogg" does not, nor does "Music/", whose last part is empty.
bool SafeRelative(const fs::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

// The header's entries and where the bytes begin, or the reason the header does not hold.
std::optional<std::string> ReadHeader(std::string_view pack, std::vector<Entry>& entries,
                                      std::size_t& body) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = pack.find('\n', at);
        if (end == std::string_view::npos) return "the header has no end";
        const std::string_view line = pack.substr(at, end - at);
        at = end + 1;
        if (line.empty()) break;
        const std::size_t space = line.find(' ');
        Entry entry;
        const auto [stop, error] =
            std::from_chars(line.data(), line.data() + std::min(space, line.size()), entry.size);
        // The missing space is tested first, since `line.data() + space` means nothing without
        // one. The number must end exactly at the space, so "12x a.wav" is refused.
        if (space == std::string_view::npos || error != std::errc() || stop != line.data() + space)
            return "a header line is not \"<size> <path>\": " + std::string(line.substr(0, 80));
        entry.path = fs::path(std::string(line.substr(space + 1)));
        if (!SafeRelative(entry.path)) return "a path leaves its folder: " + entry.path.string();
        entries.push_back(std::move(entry));
    }
    std::size_t total = 0;
    for (const Entry& e : entries) {
        // Checked before adding, so that one huge size cannot wrap the total round to a matching
        // value.
        if (e.size > pack.size()) return "the sizes do not add up to the pack";
        total += e.size;
    }
    // The sum must match exactly: in "3 a\n\nxyz" the body begins at 5 of 8 bytes, which leaves
    // the 3 announced.
    if (total != pack.size() - at) return "the sizes do not add up to the pack";
    body = at;
    return std::nullopt;
}

std::optional<std::string> WriteWhole(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
    // The bytes go to a neighbour such as "mus1.ogg.part" first, and the rename gives them the
    // real name only when complete.
    const fs::path part = fs::path(file) += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out write errors still hidden in the buffer, and also fails if the file
        // never opened. The stream is closed before the removal because some systems refuse to
        // delete an open file.
        if (!out.flush()) {
            out.close();
            fs::remove(part, ec);
            return "cannot write " + file.string();
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        return "cannot write " + file.string();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Unpack(std::string_view pack, const fs::path& root) {
    std::vector<Entry> entries;
    std::size_t at = 0;
    if (auto why = ReadHeader(pack, entries, at)) return why;
    for (const Entry& e : entries) {
        // The first failure stops the work; files written before it stay in place.
        if (auto why = WriteWhole(root / e.path, pack.substr(at, e.size))) return why;
        at += e.size;
    }
    return std::nullopt;
}

}  // namespace sound_pack
