#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/option_values.hpp"
#include "menus/levels.hpp"
#include "platform/data_folder_lock.hpp"
#include "state/language.hpp"
#include "words/letters.hpp"
#include "words/player_word_lists.hpp"

namespace {

constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;
// Game time a run may ask for: far beyond any test or soak run, short of float trouble.
constexpr double kMaxSeconds = 1e6;

// Every refusal is this one sentence: the option, the values it takes, what was given.
int Refuse(const std::string& option, const std::string& range, const std::string& given) {
    std::fprintf(stderr, "keystrike: %s takes %s, not \"%s\".\n", option.c_str(), range.c_str(),
                 given.c_str());
    return 2;
}

// An option whose text is checked after CLI11 has collected it.
struct Checked {
    CLI::Option* option;
    std::string text;
    std::string range;
    std::function<bool(const std::string&)> accept;  ///< reads the text; false refuses it
};

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Keystrike: type the words, save the base."};
    app.set_version_flag("--version", std::string("keystrike ") + KEYSTRIKE_VERSION);
    // Values are taken as text and read strictly below: CLI11's own number parsing lets
    // "nan", trailing junk and wrapped negative seeds through. A deque keeps each text where
    // CLI11 was told to write it.
    std::deque<Checked> checked;
    const int levels = static_cast<int>(kLevels.size());
    const std::string levelRange = "a whole number from 1 to " + std::to_string(levels);
    auto option = [&](const std::string& name, const std::string& help, std::string range,
                      std::function<bool(const std::string&)> accept) -> CLI::Option* {
        checked.push_back({nullptr, {}, std::move(range), std::move(accept)});
        Checked& c = checked.back();
        c.option = app.add_option(name, c.text, help);
        return c.option;
    };
    // The placeholder --help shows for an option's value.
    auto named = [](CLI::Option* opt, const char* typeName) { opt->type_name(typeName); };
    // Readers of the common kinds of value: each keeps the value it accepts in `into`.
    auto path = [](std::string& into) {  // any text but the empty one
        return [&into](const std::string& t) {
            into = t;
            return !t.empty();
        };
    };
    auto oneOf = [](std::string& into, std::vector<std::string> words) {
        return [&into, words = std::move(words)](const std::string& t) {
            into = t;
            return std::find(words.begin(), words.end(), t) != words.end();
        };
    };
    auto number = [](double& into, double lo, double hi) {
        return [&into, lo, hi](const std::string& t) {
            const auto n = option_values::Number(t, lo, hi);
            if (n) into = *n;
            return n.has_value();
        };
    };
    auto integer = [](int& into, int lo, int hi) {
        return [&into, lo, hi](const std::string& t) {
            const auto n = option_values::Integer(t, lo, hi);
            if (n) into = static_cast<int>(*n);
            return n.has_value();
        };
    };

    app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen");
    named(option("--size", "window size WxH (default 540x960)",
                 "a size WxH with each side from " + std::to_string(kMinSide) + " to " +
                     std::to_string(kMaxSide),
                 [&](const std::string& t) {
                     const auto size = option_values::WindowSize(t, kMinSide, kMaxSide);
                     if (size) {
                         o.width = size->width;
                         o.height = size->height;
                     }
                     return size.has_value();
                 }),
          "WxH");
    named(option("--data-dir", "where saves, prefs and leaderboards live", "the path of a folder",
                 path(o.dataDir)),
          "DIR");
    named(option("--seed", "fixed random seed (reproducible runs)",
                 "a whole number from 0 to 18446744073709551615 in decimal digits",
                 [&](const std::string& t) {
                     const auto seed = option_values::Unsigned64(t);
                     if (seed) {
                         o.seed = *seed;
                         o.seedGiven = true;
                     }
                     return seed.has_value();
                 }),
          "N");
    app.add_flag("--headless", o.headless,
                 "no window, no sound device; game time runs as fast as it can");
    named(option("--seconds", "stop after S seconds of game time",
                 "a number of seconds above 0 and at most 1000000",
                 [&](const std::string& t) {
                     o.seconds = option_values::Number(t, 0, kMaxSeconds, /*lowOpen=*/true);
                     return o.seconds.has_value();
                 }),
          "S");
    named(option("--fps", "headless frame rate (default 60); a seed plays the same at any N",
                 "a whole number of frames per second from 1 to 1000", integer(o.fps, 1, 1000)),
          "N");
    app.add_flag("--autoplay", o.autoplay, "a built-in player starts a level and types");
    CLI::Option* level = option("--level", "autoplay: level N (1-" + std::to_string(levels) + ")",
                                levelRange, integer(o.level, 1, levels));
    auto* endless = app.add_flag("--endless", o.endless, "autoplay: the endless battle");
    auto* training = app.add_flag("--training", o.training, "autoplay: the training battle");
    named(level, "N");
    level->excludes(endless);
    training->excludes(level);
    training->excludes(endless);
    named(option("--cps", "autoplay: keys per second",
                 "a number of keys per second from 0.1 to 100", number(o.cps, 0.1, 100)),
          "C");
    named(option("--accuracy", "autoplay: share of correct keys", "a share from 0 to 1",
                 number(o.accuracy, 0, 1)),
          "A");
    named(option("--after-game-over",
                 "autoplay at game over: restart, menu, stats (open the statistics, then "
                 "stop) or stop",
                 "restart, menu, stats or stop",
                 oneOf(o.afterGameOver, {"restart", "menu", "stats", "stop"})),
          "WHAT");
    app.add_flag("--type-ahead", o.typeAhead,
                 "autoplay: start the next word as soon as the last letter of the current one "
                 "is fired");
    named(option("--weak-letters",
                 "autoplay: letters the player always mistypes first (with a neighbour key)",
                 "letters a-z or а-я and ё",
                 [&](const std::string& t) {
                     o.weakLetters.clear();
                     for (const std::string& letter : SplitCodePoints(FoldToLower(t))) {
                         if (!IsGameLetter(letter)) return false;
                         o.weakLetters.push_back(letter);
                     }
                     return !o.weakLetters.empty();
                 }),
          "LETTERS");
    named(option("--renderer", "drawing: auto (refuses a software GL), gpu or software",
                 "auto, gpu or software", oneOf(o.renderer, {"auto", "gpu", "software"})),
          "WHICH");
    named(option("--report", "write a JSON report of the run at exit", "the path of a file",
                 path(o.reportPath)),
          "FILE.json");
    named(option("--screenshot", "save what the screen shows as PNG", "the path of a file",
                 path(o.screenshotPath)),
          "FILE.png");
    named(option("--at", "game time of the screenshot (seconds)",
                 "a number of seconds from 0 to 1000000", number(o.screenshotAt, 0, kMaxSeconds)),
          "S");
    CLI::Option* import =
        option("--import-words", "add the word list in FILE (UTF-8 text), report, exit",
               "the path of a file", path(o.importWords));
    named(import, "FILE");
    CLI::Option* listName =
        option("--name", "the imported list's name (default: the file's name)",
               "a name of 1 to 40 letters without / or \\, not starting with a dot",
               [&](const std::string& t) {
                   o.listName = t;
                   return player_word_lists::IsValidName(t);
               });
    named(listName, "NAME");
    listName->needs(import);
    CLI::Option* listLanguage =
        option("--language", "the imported list's language (default: guessed from its words)",
               "rus or eng", [&](const std::string& t) {
                   o.listLanguage = t;
                   return Language(t).IsKnown();
               });
    named(listLanguage, "rus|eng");
    listLanguage->needs(import);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end with 0; every usage error with 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    for (const Checked& c : checked) {
        if (c.option->count() == 0) continue;
        if (!c.accept(c.text)) return Refuse(c.option->get_name(), c.range, c.text);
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
        std::fprintf(stderr,
                     "keystrike: no data folder (set --data-dir); progress will not be saved\n");
        return "";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(
            stderr,
            "keystrike: cannot create the data folder %s (%s); progress will not be saved\n",
            dir.string().c_str(), ec.message().c_str());
        return "";
    }
    return dir.string();
}

bool LockDataFolder(const std::string& dataDir, std::unique_ptr<platform::DataFolderLock>& lock,
                    std::string& error) {
    if (dataDir.empty()) return true;
    std::string problem;
    switch (platform::DataFolderLock::Take(dataDir, lock, problem)) {
        case platform::DataFolderLock::Outcome::Held:
            return true;
        case platform::DataFolderLock::Outcome::InUse:
            error = problem;
            return false;
        case platform::DataFolderLock::Outcome::Unavailable:
            break;
    }
    std::fprintf(stderr, "keystrike: %s\n", problem.c_str());
    return true;
}
