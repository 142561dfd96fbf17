// The command line of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What the built-in player does once the game-over panel shows: start the battle again,
/// go to the menu, open the statistics and then stop, or stop.
enum class AfterGameOver { Restart, Menu, Stats, Stop };

/// The renderer the window asks for (platform::sdl::RendererChoice): auto refuses a software
/// GL.
enum class RendererOption { Auto, Gpu, Software };

struct AppOptions {
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    std::string dataDir;
    /// The online boards' address (--server); empty: the prefs value "server", if any.
    std::string server;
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
    AfterGameOver afterGameOver = AfterGameOver::Stop;
    std::vector<std::string> weakLetters;  ///< the player always fumbles these first
    /// The player starts the next word once the current one's last letter is fired.
    bool typeAhead = false;
    RendererOption renderer = RendererOption::Auto;
    std::string reportPath;
    std::string screenshotPath;
    double screenshotAt = 0;
    std::string logPath;  ///< empty: the per-user log file (see app/log_file.hpp)
    // Replays: each battle's written to this file too; a replay watched; a replay verified.
    std::string recordPath;
    std::string replayPath;
    std::string verifyPath;
    // Adding a word list instead of playing.
    std::string importWords;  ///< the file; empty: play
    std::string listName;
    std::string listLanguage;  ///< "rus", "eng" or empty (guessed from the words)
};

/// Parses the command line. Returns an exit code when the program should stop now: 0 after
/// --help or --version, 2 for a usage error (one sentence on stderr naming the option and
/// the values it takes); nothing when the program should run.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);
