#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "menus/levels.hpp"

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Keystrike: type the words, save the base."};
    app.set_version_flag("--version", std::string("keystrike ") + KEYSTRIKE_VERSION);
    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    std::string size;
    app.add_option("--size", size, "window size WxH (default 540x960)");
    app.add_option("--data-dir", o.dataDir, "where saves, prefs and leaderboards live");
    app.add_option("--seed", o.seed, "fixed random seed (reproducible runs)");
    app.add_flag("--headless", o.headless,
                 "no window, no sound device; game time runs as fast as it can");
    double seconds = -1;
    app.add_option("--seconds", seconds, "stop after S seconds of game time")->check(CLI::PositiveNumber);
    app.add_flag("--autoplay", o.autoplay, "a built-in player starts a level and types");
    const int levels = static_cast<int>(kLevels.size());
    auto* level = app.add_option("--level", o.level, "autoplay: level N (1-" + std::to_string(levels) + ")")
                      ->check(CLI::Range(1, levels));
    auto* endless = app.add_flag("--endless", o.endless, "autoplay: the endless battle");
    level->excludes(endless);
    app.add_option("--cps", o.cps, "autoplay: keys per second")->check(CLI::Range(0.1, 100.0));
    app.add_option("--accuracy", o.accuracy, "autoplay: share of correct keys")->check(CLI::Range(0.0, 1.0));
    app.add_option("--after-game-over", o.afterGameOver, "autoplay at game over: restart, menu or stop")
        ->check(CLI::IsMember({"restart", "menu", "stop"}));
    app.add_option("--report", o.reportPath, "write a JSON report of the run at exit");
    app.add_option("--screenshot", o.screenshotPath, "save what the screen shows as PNG");
    app.add_option("--at", o.screenshotAt, "game time of the screenshot (seconds)")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (seconds > 0) o.seconds = seconds;
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') ||
            w < 160 || h < 160 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "keystrike: --size wants WxH, e.g. 540x960\n");
            return 2;
        }
        o.width = w;
        o.height = h;
    }
    return std::nullopt;
}

std::string ResolveDataDir(const std::string& fromCommandLine) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!fromCommandLine.empty()) {
        dir = fromCommandLine;
    } else if (const char* env = std::getenv("KEYSTRIKE_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "keystrike";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "keystrike";
    } else {
        std::fprintf(stderr, "keystrike: no data folder (set --data-dir); progress will not be saved\n");
        return "";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "keystrike: cannot create the data folder %s (%s); progress will not be saved\n",
                     dir.string().c_str(), ec.message().c_str());
        return "";
    }
    return dir.string();
}
