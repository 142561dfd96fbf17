/*
 * Turns relative data names into files on disk and audio requests into clips. The static helpers
 * work out the ordered folder list that the constructor stores, and Find walks it so that an
 * earlier root hides a later one. LoadAudioClipAsync only queues; the disk work happens in Poll,
 * which runs Probe for each queued path and fills in the request the caller still holds.
 */
#include "platform/resources.hpp"

#include <cstdlib>
#include <filesystem>

#include "platform/clip_length.hpp"

namespace platform {
namespace fs = std::filesystem;

Resources::Resources(std::vector<std::string> roots) : roots_(std::move(roots)) {}

#ifndef KEYSTRIKE_DATA_FROM_BIN
#define KEYSTRIKE_DATA_FROM_BIN "../share/games/keystrike"
#endif

std::string Resources::ExecutablePath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self.string();
    if (argv0 == nullptr || *argv0 == '\0') return "";
    const fs::path given = fs::weakly_canonical(fs::path(argv0), ec);
    return ec ? std::string(argv0) : given.string();
}

std::vector<std::string> Resources::DefaultRoots(const std::string& executablePath) {
    std::vector<std::string> roots;
    const auto add = [&roots](const fs::path& folder) {
        // Normalised text makes duplicates comparable: for /usr/games/keystrike the relative
        // folder becomes /usr/share/games/keystrike, so the later /usr/share entry adds nothing
        // and the earlier position stands.
        const std::string text = folder.lexically_normal().string();
        for (const auto& r : roots)
            if (r == text) return;
        roots.push_back(text);
    };
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    if (!ec && exe.has_parent_path()) {
        add(exe.parent_path());
        add(exe.parent_path() / KEYSTRIKE_DATA_FROM_BIN);
    }
    // The XDG base directory rules: an unset or empty variable means these two folders;
    // relative entries are invalid and ignored. The game's data lives in `games/keystrike`
    // of each, never in `keystrike`, the name of the save folder under $XDG_DATA_HOME.
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string dirs = env != nullptr && *env != '\0' ? env : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // The last entry sets start to size + 1, which ends the loop. An empty entry, as after a
    // trailing colon, is not absolute and adds no root.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path dir = dirs.substr(start, end - start);
        if (dir.is_absolute()) add(dir / "games" / "keystrike");
        start = end + 1;
    }
    return roots;
}

std::string Resources::Find(const std::string& relativePath) const {
    fs::path rel(relativePath);
    if (rel.empty() || rel.is_absolute()) return "";
    for (const auto& part : rel)
        if (part == "..") return "";
    for (const auto& root : roots_) {
        std::error_code ec;
        fs::path full = fs::path(root) / rel;
        // With the error code overload, an unreadable root counts as a miss and the search goes on
        // instead of throwing.
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return "";
}

std::shared_ptr<Resources::AudioRequest> Resources::LoadAudioClipAsync(const std::string& path) {
    auto request = std::make_shared<AudioRequest>();
    pending_.emplace_back(path, request);
    return request;
}

// Successes are cached under the extensionless path, so repeated requests share one AudioClip;
// failures are not, so a later request searches the disk again. A .wav in any root wins over an
// .ogg in an earlier one.
std::shared_ptr<AudioClip> Resources::Probe(const std::string& path, std::string& notAudioFile) {
    for (auto& [p, clip] : cache_)
        if (p == path) return clip;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = Find(path + ext);
        if (file.empty()) continue;
        const auto seconds = ClipSeconds(file);
        if (!seconds) {
            notAudioFile = file + " (not a WAV or Ogg Vorbis file)";
            continue;
        }
        auto clip = std::make_shared<AudioClip>();
        clip->name = fs::path(path).filename().string();
        clip->path = file;
        clip->length = static_cast<float>(*seconds);
        cache_.emplace_back(path, clip);
        notAudioFile.clear();
        return clip;
    }
    return nullptr;
}

void Resources::Poll() {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& [path, request] : batch) {
        std::string notAudioFile;
        request->asset = Probe(path, notAudioFile);
        request->notAudio = !request->asset && !notAudioFile.empty();
        if (request->notAudio) request->notAudioFile = notAudioFile;
        // Set on failure too, so callers must check asset once the request is done.
        request->isDone = true;
    }
}

}  // namespace platform
