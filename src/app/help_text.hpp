// What the command line tells about itself, all made from the one option table that
// ParseOptions builds, so that --help and the manual page cannot say different things:
// the help text, the manual page (section 6, roff), the version lines and the form of a
// usage error.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace help_text {

/// The program's name as every message gives it, whatever path started it.
inline constexpr const char* kProgram = "keystrike";

/// "Usage: keystrike [OPTION]...", the summary, then every shown option with its value's
/// placeholder and its description (what it cannot go with, what it needs), wrapped to 80
/// columns.
std::string Help(const CLI::App& app);

/// The manual page in roff (man(7)): name, synopsis, description, every shown option, the
/// files, the environment and the exit status.
std::string ManPage(const CLI::App& app);

/// The version line, the copyright line and the licence line.
std::string Version();

/// A usage error as stderr shows it: "keystrike: <sentence>" and the line that says where
/// to find help. Outside text in `sentence` must be escaped already (platform::ShownText).
std::string UsageError(const std::string& sentence);

}  // namespace help_text
