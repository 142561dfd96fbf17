// Resources: data files (sounds, pictures) found under one of the resource roots: the
// folder of the executable (a build tree), the data folder where an installation puts it
// relative to the executable, the installed data folders of the system, or folders given
// by the caller. No root is fixed when the game is built, so an installation can move.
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

    /// The running program's own file (`/proc/self/exe` where there is one), else
    /// `argv0` made absolute. Started from PATH, `argv0` alone would name no folder.
    static std::string ExecutablePath(const char* argv0);
    /// The roots a game binary at `executablePath` searches, in order: its folder (a build
    /// tree), the data folder at its installed place relative to the binary
    /// (`../share/games/keystrike` from `games/`), then `games/keystrike` in each folder of
    /// `$XDG_DATA_DIRS` (by default `/usr/local/share` and `/usr/share`). An installation
    /// under any prefix keeps its data apart from the save folder (`$XDG_DATA_HOME/keystrike`).
    static std::vector<std::string> DefaultRoots(const std::string& executablePath);

    /// Full path of the data file `relativePath` in the first root that has it, or "".
    /// Paths that are absolute or contain ".." are refused (return "").
    std::string Find(const std::string& relativePath) const;

    struct AudioRequest {
        bool isDone = false;
        std::shared_ptr<AudioClip> asset;  ///< null when nothing usable was found
        bool notAudio = false;             ///< a file exists but is not an audio clip
        std::string notAudioFile;          ///< that file, and why it could not be decoded
    };
    /// Starts loading the clip at `path` (a path without extension, e.g.
    /// "GameSounds/Sounds/Взрыв"; ".wav" and ".ogg" are tried). Poll completes it.
    std::shared_ptr<AudioRequest> LoadAudioClipAsync(const std::string& path);
    /// Completes the requests made before this call. The engine calls it once per frame.
    void Poll();

    const std::vector<std::string>& roots() const { return roots_; }

private:
    std::shared_ptr<AudioClip> Probe(const std::string& path, std::string& notAudioFile);
    std::vector<std::string> roots_;
    std::vector<std::pair<std::string, std::shared_ptr<AudioRequest>>> pending_;
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> cache_;
};

}  // namespace platform
