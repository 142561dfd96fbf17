// Resources: data files (sounds, pictures) found under one of the resource roots: the
// folder of the executable, the installed data folder, or folders given by the caller.
// Audio clips load asynchronously: a request completes at the next frame's Poll, which
// also works where there are no threads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace platform {

class Resources {
public:
    explicit Resources(std::vector<std::string> roots);

    /// The roots a game binary at `executablePath` searches: its folder, then the
    /// installed data folder.
    static std::vector<std::string> DefaultRoots(const std::string& executablePath);

    /// Full path of the data file `relativePath` in the first root that has it, or "".
    /// Paths that are absolute or contain ".." are refused (return "").
    std::string Find(const std::string& relativePath) const;

    struct AudioRequest {
        bool isDone = false;
        std::shared_ptr<AudioClip> asset;  ///< null when nothing usable was found
        bool notAudio = false;             ///< a file exists but is not an audio clip
    };
    /// Starts loading the clip at `path` (a path without extension, e.g.
    /// "GameSounds/Sounds/Взрыв"; ".wav" and ".ogg" are tried). Poll completes it.
    std::shared_ptr<AudioRequest> LoadAudioClipAsync(const std::string& path);
    /// Completes the requests made before this call. The engine calls it once per frame.
    void Poll();

    const std::vector<std::string>& roots() const { return roots_; }

private:
    std::shared_ptr<AudioClip> Probe(const std::string& path, bool& notAudio);
    std::vector<std::string> roots_;
    std::vector<std::pair<std::string, std::shared_ptr<AudioRequest>>> pending_;
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> cache_;
};

}  // namespace platform
