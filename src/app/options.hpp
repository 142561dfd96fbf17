// The command line of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    std::string dataDir;
    std::uint64_t seed = 0;
    bool seedGiven = false;  ///< false: the run draws a seed of its own
    bool headless = false;
    std::optional<double> seconds;
    /// Frames per second of game time in headless runs.
    int fps = 60;
    // The built-in player.
    bool autoplay = false;
    int level = 1;
    bool endless = false;
    bool training = false;
    double cps = 4;
    double accuracy = 0.95;
    std::string afterGameOver = "stop";
    std::vector<std::string> weakLetters;  ///< the player always fumbles these first
    /// The player starts the next word once the current one's last letter is fired.
    bool typeAhead = false;
    /// auto, gpu or software (see platform::sdl::RendererChoice).
    std::string renderer = "auto";
    std::string reportPath;
    std::string screenshotPath;
    double screenshotAt = 0;
    // Adding a word list instead of playing.
    std::string importWords;  ///< the file; empty: play
    std::string listName;
    std::string listLanguage;  ///< "rus", "eng" or empty (guessed from the words)
};

/// Parses the command line. Returns an exit code when the program should stop now: 0 after
/// --help or --version, 2 for a usage error (one sentence on stderr naming the option and
/// the values it takes); nothing when the program should run.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

/// The folder for saves: --data-dir, else KEYSTRIKE_DATA_DIR, else the per-user data
/// folder ($XDG_DATA_HOME/keystrike or ~/.local/share/keystrike). Created if missing;
/// empty (nothing stored) with one message when it cannot be created.
std::string ResolveDataDir(const std::string& fromCommandLine);

namespace platform {
class DataFolderLock;
}

/// One game per data folder: takes the folder's lock into `lock`. False, with one sentence
/// in `error`, when the game must not start because another copy runs with that folder. A
/// folder where no lock can be made (read-only) gets a warning on stderr only: nothing can
/// be saved there anyway. An empty `dataDir` (nothing stored) needs no lock.
bool LockDataFolder(const std::string& dataDir, std::unique_ptr<platform::DataFolderLock>& lock,
                    std::string& error);
