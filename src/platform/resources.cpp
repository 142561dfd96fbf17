#include "platform/resources.hpp"

#include <sndfile.h>

#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

Resources::Resources(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::vector<std::string> Resources::DefaultRoots(const std::string& executablePath) {
    std::vector<std::string> roots;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
    if (!ec && exe.has_parent_path()) roots.push_back(exe.parent_path().string());
#ifdef KEYSTRIKE_INSTALLED_DATA
    roots.push_back(KEYSTRIKE_INSTALLED_DATA);
#endif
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
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return "";
}

std::shared_ptr<Resources::AudioRequest> Resources::LoadAudioClipAsync(const std::string& path) {
    auto request = std::make_shared<AudioRequest>();
    pending_.emplace_back(path, request);
    return request;
}

std::shared_ptr<AudioClip> Resources::Probe(const std::string& path, bool& notAudio) {
    for (auto& [p, clip] : cache_)
        if (p == path) return clip;
    for (const char* ext : {".wav", ".ogg"}) {
        std::string file = Find(path + ext);
        if (file.empty()) continue;
        SF_INFO info{};
        SNDFILE* snd = sf_open(file.c_str(), SFM_READ, &info);
        if (!snd || info.samplerate <= 0) {
            if (snd) sf_close(snd);
            notAudio = true;
            continue;
        }
        sf_close(snd);
        auto clip = std::make_shared<AudioClip>();
        clip->name = fs::path(path).filename().string();
        clip->path = file;
        clip->length = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
        cache_.emplace_back(path, clip);
        notAudio = false;
        return clip;
    }
    return nullptr;
}

void Resources::Poll() {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& [path, request] : batch) {
        bool notAudio = false;
        request->asset = Probe(path, notAudio);
        request->notAudio = !request->asset && notAudio;
        request->isDone = true;
    }
}

}  // namespace platform
