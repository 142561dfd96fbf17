/*
 * Builds the program's help text, manual page, version lines and usage errors as strings; printing
 * them is left to the caller. Help and ManPage both read the CLI11 table through ShownOptions,
 * which turns each visible option into plain text. Help then wraps that text into two columns,
 * while ManPage escapes it for roff. No state is kept between calls, but the table must be
 * complete before either reads it.
 */
#include "app/help_text.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace help_text {
namespace {

// ManPage spells the same line out under NAME in lower case, so a new wording has to go into both.
constexpr const char* kSummary = "Keystrike: type the words, save the base.";
constexpr std::size_t kWidth = 80;
constexpr std::size_t kNameColumn = 30;

struct Shown {
    std::string names;        ///< "-h, --help" or "--size"
    std::string placeholder;  ///< "WxH", or empty for a flag
    std::string description;  ///< with what the option cannot go with or needs
};

// In the order of their names: the set is ordered by address, which differs run to run.
std::string JoinNames(const std::set<CLI::Option*>& options) {
    std::vector<std::string> names;
    for (const CLI::Option* o : options) names.push_back(o->get_name());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The shown options in the table's order; a hidden one (no group) is left out.
std::vector<Shown> ShownOptions(const CLI::App& app) {
    std::vector<Shown> out;
    for (const CLI::Option* o : app.get_options()) {
        if (o->get_group().empty()) continue;
        Shown s;
        s.names = o->get_name(false, true);
        // CLI11 joins the names with bare commas: "-h,--help" becomes "-h, --help". The comparison
        // ends the loop once the comma found has its space; without it the same comma would match
        // forever.
        for (std::size_t comma; (comma = s.names.find(',')) != std::string::npos &&
                                s.names.compare(comma, 2, ", ") != 0;)
            s.names.insert(comma + 1, " ");
        if (o->get_expected_max() != 0) s.placeholder = o->get_type_name();
        s.description = o->get_description();
        // CLI11 records an exclusion on both options, so each names the other; a need stands only
        // on the option that has it.
        if (!o->get_excludes().empty())
            s.description += "; not with " + JoinNames(o->get_excludes());
        if (!o->get_needs().empty()) s.description += "; only with " + JoinNames(o->get_needs());
        out.push_back(std::move(s));
    }
    return out;
}

// `text` broken into lines of at most `width` at spaces (a longer word stands alone).
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
    // Starting with one empty line means an empty text still gives one line, so Help prints the
    // option's name even without a description.
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view word(text.data() + start, end - start);
        std::string& line = lines.back();
        // The 1 is the joining space: at width 5, "ab cd" fits (2 + 1 + 2) and "ef" starts a new
        // line. Sizes are in bytes, so letters of several bytes fill a line sooner.
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.emplace_back();
        // lines.back() is looked up again because emplace_back may have moved the strings and left
        // `line` dangling.
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
        start = end + 1;
    }
    return lines;
}

// Text for roff: backslashes and hyphens escaped, and a line that starts with a control
// character ('.' or '\'') kept as text.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // \& prints nothing but takes the first place on the line. ManPage puts a description on a
    // line of its own, where a leading dot would otherwise be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string Help(const CLI::App& app) {
    std::string out =
        std::string("Usage: ") + kProgram + " [OPTION]...\n" + kSummary + "\n\n" + "Options:\n";
    for (const Shown& s : ShownOptions(app)) {
        std::string head = "  " + s.names + (s.placeholder.empty() ? "" : " " + s.placeholder);
        const std::vector<std::string> lines = Wrap(s.description, kWidth - kNameColumn);
        // At least two spaces must part the name from its description: a head of 28 characters
        // still shares the line, one of 29 gets its own.
        if (head.size() + 2 > kNameColumn) {
            out += head + "\n";
            head.clear();
        }
        for (const std::string& line : lines) {
            head.resize(kNameColumn, ' ');
            out += head + line + "\n";
            head.clear();
        }
    }
    // Written by hand rather than taken from the table; ManPage gives the same folders and exit
    // codes again, so a change belongs in both.
    out += std::string(
        "\nSaves live in $XDG_DATA_HOME/keystrike (~/.local/share/keystrike), the warnings\n"
        "of the last runs in $XDG_STATE_HOME/keystrike/keystrike.log (~/.local/state).\n"
        "Exit status: 0 after a clean run, 1 when something could not be done or "
        "saved,\n2 for a usage error.\n");
    return out;
}

std::string ManPage(const CLI::App& app) {
    std::string out;
    out += std::string(".TH KEYSTRIKE 6 \"\" \"") + kProgram + " " + KEYSTRIKE_VERSION +
           "\" \"Games\"\n";
    out += ".SH NAME\nkeystrike \\- type the words, save the base\n";
    out += ".SH SYNOPSIS\n.B keystrike\n[\\fIOPTION\\fR]...\n";
    out +=
        ".SH DESCRIPTION\n"
        "Word ships fly at your base; type the first letter of a ship's word to target "
        "it, then the rest of the word, and its shells bring it down. Destroyed ships pay "
        "coins, to spend in the shop; the levels, the endless battle and the typing coach "
        "play in Russian or English.\n.PP\n"
        "Without options the game opens its window. The options below also run it "
        "without a window, with a built\\-in player, or add a word list of your own.\n";
    out += ".SH OPTIONS\n";
    for (const Shown& s : ShownOptions(app)) {
        // .TP takes the next line as the tag, so names and placeholder stay on one line and the
        // description follows on another.
        out += ".TP\n\\fB" + Roff(s.names) + "\\fR";
        if (!s.placeholder.empty()) out += " \\fI" + Roff(s.placeholder) + "\\fR";
        out += "\n" + Roff(s.description) + "\n";
    }
    // Fixed text does not pass through Roff: hyphens in option names are escaped by hand, and each
    // request needs a newline before it.
    out +=
        ".SH FILES\n"
        ".TP\n\\fI$XDG_DATA_HOME/keystrike\\fR\n"
        "(usually \\fI~/.local/share/keystrike\\fR) Saves, settings, leaderboards and word lists, "
        "unless \\fB\\-\\-data\\-dir\\fR "
        "or \\fBKEYSTRIKE_DATA_DIR\\fR names another folder. One game at a time uses a "
        "folder.\n"
        ".TP\n\\fI$XDG_STATE_HOME/keystrike/keystrike.log\\fR\n"
        "(usually \\fI~/.local/state/keystrike/keystrike.log\\fR) The warnings of the last runs, "
        "each run marked; past 256 KiB the file is moved to "
        "\\fIkeystrike.log.1\\fR and begun again. \\fB\\-\\-log\\-file\\fR names another "
        "file.\n";
    out +=
        ".SH ENVIRONMENT\n"
        ".TP\n\\fBKEYSTRIKE_DATA_DIR\\fR\nThe data folder, when \\fB\\-\\-data\\-dir\\fR "
        "is not given.\n"
        ".TP\n\\fBXDG_DATA_HOME\\fR, \\fBXDG_STATE_HOME\\fR\nWhere the per\\-user data "
        "folder and the log go.\n";
    out +=
        ".SH EXIT STATUS\n"
        ".TP\n0\nThe run ended cleanly.\n"
        ".TP\n1\nSomething could not be done: the game already runs with the data "
        "folder, progress, the report or the screenshot could not be saved.\n"
        ".TP\n2\nA usage error: an unknown option, a value out of range, a path that "
        "cannot be used.\n";
    return out;
}

std::string Version() {
    return std::string(kProgram) + " " + KEYSTRIKE_VERSION +
           "\nCopyright (c) 2027 The Keystrike developers\nLicense: MIT\n";
}

std::string UsageError(const std::string& sentence) {
    return std::string(kProgram) + ": " + sentence + "\nTry '" + kProgram +
           " --help' for more information.\n";
}

}  // namespace help_text
