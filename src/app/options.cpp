/*
 * Turns argv into an AppOptions in two passes. CLI11 first sets the flags and collects each
 * option's value as plain text; once that has succeeded, the texts that were given go through
 * their strict readers, which store a value or refuse it. Each option is declared once, with its
 * help, its reader and the phrase that describes its range, and the help text and manual page are
 * made from the same table. A refusal leaves with 2 and a sentence on stderr; help, version and
 * manual page go to stdout and leave with 0.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

#include "app/help_text.hpp"
#include "app/option_values.hpp"
#include "online/server_address.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/visible_text.hpp"
#include "state/language.hpp"
#include "state/levels.hpp"
#include "words/letters.hpp"
#include "words/player_word_lists.hpp"

namespace {

// Shortest and longest window side, both included. --size uses the two constants for its check and
// for its refusal sentence, so the two cannot drift apart.
constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;
// Game time a run may ask for: far beyond any test or soak run, short of float trouble.
constexpr double kMaxSeconds = 1e6;

// The longest piece of a refused value echoed back: enough to recognise it.
constexpr std::size_t kEchoedLetters = 60;

// Every refusal is this one sentence: the option, the values it takes, what was given (its
// control and invisible characters escaped, a long one cut).
int Refuse(const std::string& option, const std::string& range, const std::string& given) {
    // `range` has to read on after "takes": "--fps 0" gives: --fps takes a whole number of frames
    // per second from 1 to 1000, not "0".
    const std::string sentence = option + " takes " + range + ", not \"" +
                                 platform::ShownText(given, kEchoedLetters) + "\".";
    std::fputs(help_text::UsageError(sentence).c_str(), stderr);
    // The exit code for a usage error, handed back so that the caller can refuse and leave in one
    // return.
    return 2;
}

// CLI11's own error, as a sentence after "keystrike: ".
std::string SentenceOf(const CLI::ParseError& e) {
    // The message can quote arguments just as they were typed, so it is escaped and cut before any
    // part of it is used.
    std::string text = platform::ShownText(e.what(), 200);
    const std::size_t colon = text.find(": ");
    // Keeps only the list after the colon: "The following argument was not expected: --foo"
    // becomes "unrecognised argument --foo."
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && colon != std::string::npos)
        return (text.find("arguments were") != std::string::npos ? "unrecognised arguments "
                                                                 : "unrecognised argument ") +
               text.substr(colon + 2) + ".";
    // An option given last with nothing after it: "--size: 1 required WxH missing" becomes "--size
    // needs a value."
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && text.ends_with("missing") &&
        text.starts_with("--") && colon != std::string::npos)
        return text.substr(0, colon) + " needs a value.";
    // The text continues a sentence, so a leading ASCII capital is lowered.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && text.compare(0, 2, "--") != 0)
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

// An option whose text is checked after CLI11 has collected it.
struct Checked {
    // Owned by the CLI::App. Null only until add_option returns, since that call needs the address
    // of `text` first.
    CLI::Option* option;
    // Filled by CLI11 during the parse; stays empty when the option is not given.
    std::string text;
    // The accepted values as a phrase that fits after "takes" in Refuse.
    std::string range;
    std::function<bool(const std::string&)> accept;  ///< reads the text; false refuses it
};

// Reads one of `names` into `into` as the value named.
template <class Value>
std::function<bool(const std::string&)> OneOf(Value& into,
                                              std::vector<std::pair<std::string, Value>> names) {
    // The table moves into the reader, but `into` is held by reference and must outlive it. The
    // match is exact, so "stats" is taken and "Stats" is not.
    return [&into, names = std::move(names)](const std::string& t) {
        for (const auto& [name, value] : names) {
            if (name == t) {
                into = value;
                return true;
            }
        }
        // An unknown name leaves `into` with the value it had.
        return false;
    };
}

}  // namespace

// The steps depend on their order: the table is built, the "=" check looks flags up in it, CLI11
// parses, then the readers run. When an exit code comes back, `o` may be partly filled, because
// flags and earlier options have already been stored.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Keystrike: type the words, save the base.", help_text::kProgram};
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("--version", help_text::Version(),
                         "show the version and licence and exit");
    // The manual page is made from this table at build time; not for players.
    bool manPage = false;
    app.add_flag("--man-page", manPage, "print the manual page (roff) and exit")->group("");
    // Values are taken as text and read strictly below: CLI11's own number parsing lets
    // "nan", trailing junk and wrapped negative seeds through. A deque keeps each text where
    // CLI11 was told to write it.
    std::deque<Checked> checked;
    // Help, refusal sentence and upper limit of --level all follow the size of kLevels, so a new
    // level needs no change here.
    const int levels = static_cast<int>(kLevels.size());
    const std::string levelRange = "a whole number from 1 to " + std::to_string(levels);
    auto option = [&](const std::string& name, const std::string& help, std::string range,
                      std::function<bool(const std::string&)> accept) -> CLI::Option* {
        // The entry goes into the deque before add_option is called, so that CLI11 is given the
        // address at which the text will stay.
        checked.push_back({nullptr, {}, std::move(range), std::move(accept)});
        Checked& c = checked.back();
        c.option = app.add_option(name, c.text, help);
        return c.option;
    };
    // The placeholder --help shows for an option's value.
    auto named = [](CLI::Option* opt, const char* typeName) { opt->type_name(typeName); };
    // Readers of the common kinds of value: each keeps the value it accepts in `into`.
    auto path = [](std::string& into) {  // any text but the empty one
        // Capturing the reference binds to the field of `o` itself, not to the parameter, so the
        // reader stays valid after this lambda has returned.
        return [&into](const std::string& t) {
            into = t;
            return !t.empty();
        };
    };
    // Both limits are included. A refused text leaves the default in `into`.
    auto number = [](double& into, double lo, double hi) {
        return [&into, lo, hi](const std::string& t) {
            const auto n = option_values::Number(t, lo, hi);
            if (n) into = *n;
            return n.has_value();
        };
    };
    // The limits are ints and the reader stays within them, so the cast down from 64 bits cannot
    // lose anything.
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
                     // Width and height change together or not at all.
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
    named(option("--server",
                 "send each battle to the online boards at URL and show them (default: the "
                 "prefs value \"server\"; none: this device's board only)",
                 "an http:// or https:// address with a host",
                 [&](const std::string& t) {
                     // The parser's own reason is not shown; a refusal uses the fixed range
                     // phrase, as for the other options.
                     std::string problem;
                     const auto address = online::ParseServerAddress(t, problem);
                     // What is kept is the parser's result rather than the text as typed.
                     if (address) o.server = *address;
                     return address.has_value();
                 }),
          "URL");
    named(option("--seed", "fixed random seed (reproducible runs)",
                 "a whole number from 0 to 18446744073709551615 in decimal digits",
                 [&](const std::string& t) {
                     const auto seed = option_values::Unsigned64(t);
                     if (seed) {
                         o.seed = *seed;
                         // 0 is a valid seed, so this flag, not the number, tells a given seed
                         // from none.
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
                     // lowOpen turns down 0 itself: "0" is refused and "0.5" is kept. --at,
                     // further down, does take 0.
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
    // In CLI11 an exclusion works both ways, so these three calls cover all pairs of --level,
    // --endless and --training. Only options that were given count; the default level of 1 does
    // not clash with --endless.
    level->excludes(endless);
    training->excludes(level);
    training->excludes(endless);
    named(option("--cps", "autoplay: keys per second",
                 "a number of keys per second from 0.1 to 100", number(o.cps, 0.1, 100)),
          "C");
    // A fraction, not a percentage: "0.95" is taken and "95" is refused.
    named(option("--accuracy", "autoplay: share of correct keys", "a share from 0 to 1",
                 number(o.accuracy, 0, 1)),
          "A");
    named(option("--after-game-over",
                 "autoplay at game over: restart, menu, stats (open the statistics, then "
                 "stop) or stop",
                 "restart, menu, stats or stop",
                 OneOf(o.afterGameOver, {{"restart", AfterGameOver::Restart},
                                         {"menu", AfterGameOver::Menu},
                                         {"stats", AfterGameOver::Stats},
                                         {"stop", AfterGameOver::Stop}})),
          "WHAT");
    app.add_flag("--type-ahead", o.typeAhead,
                 "autoplay: start the next word as soon as the last letter of the current one "
                 "is fired");
    named(option("--weak-letters",
                 "autoplay: letters the player always mistypes first (with a neighbour key)",
                 "letters a-z or а-я and ё",
                 [&](const std::string& t) {
                     // The text is folded to lower case and split by code point, not by byte, so a
                     // two-byte Cyrillic letter stays whole: "Qя" gives "q" and "я". A repeated
                     // letter is kept twice.
                     o.weakLetters.clear();
                     for (const std::string& letter : SplitCodePoints(FoldToLower(t))) {
                         // One character that is no game letter refuses the whole value, even
                         // after good ones.
                         if (!IsGameLetter(letter)) return false;
                         o.weakLetters.push_back(letter);
                     }
                     // An empty text never enters the loop, so it has to be refused here.
                     return !o.weakLetters.empty();
                 }),
          "LETTERS");
    named(option("--renderer", "drawing: auto (refuses a software GL), gpu or software",
                 "auto, gpu or software",
                 OneOf(o.renderer, {{"auto", RendererOption::Auto},
                                    {"gpu", RendererOption::Gpu},
                                    {"software", RendererOption::Software}})),
          "WHICH");
    named(option("--report", "write a JSON report of the run at exit", "the path of a file",
                 path(o.reportPath)),
          "FILE.json");
    named(option("--screenshot", "save what the screen shows as PNG", "the path of a file",
                 path(o.screenshotPath)),
          "FILE.png");
    // The limit in this phrase is written out by hand, as it is at --seconds; a change of
    // kMaxSeconds must be made in both texts too.
    named(option("--at", "game time of the screenshot (seconds)",
                 "a number of seconds from 0 to 1000000", number(o.screenshotAt, 0, kMaxSeconds)),
          "S");
    named(option("--log-file",
                 "keep the warnings of the last runs in FILE (default: "
                 "$XDG_STATE_HOME/keystrike/keystrike.log)",
                 "the path of a file", path(o.logPath)),
          "FILE");
    named(option("--record", "write each battle's replay to FILE too", "the path of a file",
                 path(o.recordPath)),
          "FILE");
    named(option("--replay", "play the replay in FILE back (Escape leaves)", "the path of a file",
                 path(o.replayPath)),
          "FILE");
    named(option("--verify",
                 "replay FILE headless, print its outcome as JSON, exit 0 when it "
                 "matches, 1 when not, 2 when FILE is no replay",
                 "the path of a file", path(o.verifyPath)),
          "FILE");
    CLI::Option* import =
        option("--import-words", "add the word list in FILE (text or hunspell .dic), report, exit",
               "the path of a file", path(o.importWords));
    named(import, "FILE");
    CLI::Option* listName =
        option("--name", "the imported list's name (default: the file's name)",
               "a name of 1 to 40 visible letters without / or \\, not starting with a dot",
               [&](const std::string& t) {
                   o.listName = t;
                   return player_word_lists::IsValidNewName(t);
               });
    named(listName, "NAME");
    // Unlike an exclusion, this holds one way: --name without --import-words is a usage error,
    // while an import without --name is fine.
    listName->needs(import);
    CLI::Option* listLanguage =
        option("--language", "the imported list's language (default: guessed from its words)",
               "rus or eng", [&](const std::string& t) {
                   o.listLanguage = t;
                   return Language(t).IsKnown();
               });
    named(listLanguage, "rus|eng");
    listLanguage->needs(import);
    // A flag is there or not: "--headless=yes", "--fullscreen=3" or even "--autoplay=true"
    // (which CLI11 lets through) is refused.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // What follows a bare "--" is no longer an option, so it is not checked for "=".
        if (arg == "--") break;
        // The first "=" splits name from value, so a value may contain further ones.
        const std::size_t equals = arg.find('=');
        if (!arg.starts_with("--") || equals == std::string::npos) continue;
        // An unknown name gives null here and is left for the parse to report as unrecognised.
        const CLI::Option* given = app.get_option_no_throw(arg.substr(0, equals));
        // An expected maximum of 0 marks a flag in CLI11. "--headless=yes" is refused, while
        // "--fps=30" passes because --fps expects a value.
        if (given != nullptr && given->get_expected_max() == 0)
            return Refuse(arg.substr(0, equals), "no value", arg.substr(equals + 1));
    }
    try {
        // CLI11 reports help and version as exceptions derived from ParseError, so their handlers
        // must stay ahead of the general one; otherwise --help would end as a usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(help_text::Help(app).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::fputs(help_text::Version().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fputs(help_text::UsageError(SentenceOf(e)).c_str(), stderr);
        return 2;
    }
    // Comes after the parse but before the readers: an unknown option is still refused, but
    // "--man-page --fps 0" prints the page.
    if (manPage) {
        std::fputs(help_text::ManPage(app).c_str(), stdout);
        return 0;
    }
    // Runs in the order of declaration, not of the command line: "--fps 0 --size 1x1" is refused
    // for --size. Only the first bad value is reported.
    for (const Checked& c : checked) {
        // An option that was not given has an empty text, which its reader could refuse; skipping
        // it keeps the default in `o`.
        if (c.option->count() == 0) continue;
        if (!c.accept(c.text)) return Refuse(c.option->get_name(), c.range, c.text);
    }
    // No exit code: the program goes on with `o`.
    return std::nullopt;
}
