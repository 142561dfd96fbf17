// The folder map of docs/architecture.md is the build's layering: every #include in src/
// must go to the including file's own folder or to one its row names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "architecture/source_scan.hpp"
#include "platform/scratch_dir.hpp"

namespace {

/// Folder → the folders it may include besides itself.
using IncludeMap = std::map<std::string, std::set<std::string>>;

/// The table between the map's markers: one row per folder, names in backticks.
IncludeMap ReadMap(const std::string& doc) {
    // Without both markers in order the result is an empty map, not an error, so callers assert on
    // the map before they trust it.
    IncludeMap map;
    const auto begin = doc.find("<!-- include map: begin -->");
    const auto end = doc.find("<!-- include map: end -->");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return map;
    std::istringstream rows(doc.substr(begin, end - begin));
    const std::regex name("`([^`]+)`");
    for (std::string row; std::getline(rows, row);) {
        // The search starts at 1 to skip the row's opening bar, so `bar` closes the first cell.
        // The header and the dashed separator fail the "| `" test and are skipped.
        const auto bar = row.find('|', 1);
        if (row.rfind("| `", 0) != 0 || bar == std::string::npos) continue;
        std::smatch folder;
        const std::string first = row.substr(0, bar);
        if (!std::regex_search(first, folder, name)) continue;
        // The entry is made before any allowed name is read: a row that names none, such as
        // `platform` with a dash, still gets an empty set, and FolderOf can find it.
        auto& allowed = map[folder[1]];
        const std::string rest = row.substr(bar);
        // `rest` begins after the first cell, so the folder itself is not read as one of its
        // allowed names. It is a named string because the iterator points into it.
        for (std::sregex_iterator it(rest.begin(), rest.end(), name), none; it != none; ++it)
            allowed.insert((*it)[1]);
    }
    return map;
}

/// The deepest folder of `map` that holds `path` ("platform/sdl/x.hpp" → "platform/sdl").
std::string FolderOf(const IncludeMap& map, const std::string& path) {
    std::string best;
    for (const auto& [folder, allowed] : map) {
        // The added slash keeps a folder from matching another that merely starts with its name.
        // The longest match wins: "platform/sdl/x.hpp" fits both `platform` and `platform/sdl`,
        // and gets the latter whatever the map's order.
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    }
    return best;
}

/// Every include under `src` that the map does not allow, as "file:line: what".
std::vector<std::string> Violations(const IncludeMap& map, const std::filesystem::path& src) {
    std::vector<std::string> out;
    // Group 1 is the opening delimiter and group 2 the target. Spaces around the # are accepted,
    // while a line that starts with // does not match.
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const std::string& file : source_scan::CppFiles(src)) {
        const std::string from = FolderOf(map, file);
        // Such a file has no row to check against, so it is reported once, without a line number,
        // and its includes are not read.
        if (from.empty()) {
            out.push_back(file + ": its folder is not on the map");
            continue;
        }
        std::ifstream in(src / file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[2];
            std::string to;
            // This comes before the angle bracket case, which would otherwise skip <SDL.h>. The
            // prefix also covers SDL_ttf.h and its like.
            if (target.rfind("SDL", 0) == 0) {
                to = "SDL";
            } else if (m[1] == "<") {
                continue;  // the standard library and the other libraries
            } else if (target.find('/') == std::string::npos) {
                to = from;  // beside the including file
            } else {
                to = FolderOf(map, target);
                if (to.empty()) {
                    out.push_back(file + ":" + std::to_string(n) + ": " + target +
                                  " is in no folder of the map");
                    continue;
                }
            }
            // `from` is a key of the map, so at() cannot throw. Only the very same folder is free:
            // `platform/sdl` needs `platform` in its row to include from its parent.
            if (to != from && !map.at(from).contains(to))
                out.push_back(file + ":" + std::to_string(n) + ": " + from + " may not include " +
                              target);
        }
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

IncludeMap TheMap() {
    return ReadMap(source_scan::ReadText(source_scan::SourceRoot() / "docs/architecture.md"));
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // An ofstream does not create missing folders. The temporary stream closes at the end of its
    // statement, so the text is on file before Violations reads it.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST(IncludeMap, EveryIncludeOfTheGameFollowsTheMap) {
    const IncludeMap map = TheMap();
    ASSERT_TRUE(map.contains("platform") && map.contains("battle") && map.contains("app"))
        << "docs/architecture.md has no readable include map";
    const auto wrong = Violations(map, source_scan::SourceRoot() / "src");
    EXPECT_TRUE(wrong.empty()) << Joined(wrong);
}

TEST(IncludeMap, TheLayersTheGameReliesOn) {
    const IncludeMap map = TheMap();
    ASSERT_FALSE(map.empty());
    // A row missing from the document makes at() throw, which fails the test too.
    EXPECT_TRUE(map.at("platform").empty()) << "the engine sits below everything";
    for (const auto& [folder, allowed] : map) {
        if (folder != "platform/sdl") {
            EXPECT_FALSE(allowed.contains("SDL")) << folder;
        }
        if (folder != "app") {
            EXPECT_FALSE(allowed.contains("platform/sdl")) << folder;
        }
    }
    // These look at each row's own names; what a folder reaches through another is not followed.
    EXPECT_FALSE(map.at("battle").contains("menus"));
    EXPECT_FALSE(map.at("menus").contains("battle"));
    for (const char* rules : {"words", "coach", "audio", "battle", "menus", "content", "app"}) {
        EXPECT_FALSE(map.at("state").contains(rules)) << "state sees " << rules;
    }
}

// The check itself, on a small tree: each kind of wrong include is found, and the allowed
// ones pass.
TEST(IncludeMap, FindsEveryKindOfWrongInclude) {
    ScratchDir dir;
    const IncludeMap map = ReadMap(
        "<!-- include map: begin -->\n| folder | may include |\n|---|---|\n"
        "| `platform` | — |\n| `platform/sdl` | `platform`, `SDL` |\n| `state` | `platform` |\n"
        "| `battle` | `state`, `platform` |\n| `menus` | `state`, `platform` |\n"
        "<!-- include map: end -->\n");
    ASSERT_EQ(map.size(), 5u);
    const auto src = dir.path() / "src";
    // Allowed in all three ways: SDL from the row, the parent from the row, and its own folder by
    // full path.
    Write(
        src / "platform/sdl/draw.cpp",
        "#include <SDL.h>\n#include \"platform/engine.hpp\"\n#include \"platform/sdl/draw.hpp\"\n");
    // The target resolves to the deeper `platform/sdl`, so a parent including its child folder is
    // caught.
    Write(src / "platform/engine.cpp", "#include <vector>\n#include \"platform/sdl/draw.hpp\"\n");
    Write(src / "state/arg.cpp", "#include \"arg.hpp\"\n#include \"battle/wordship.hpp\"\n");
    Write(
        src / "battle/lose.cpp",
        "#include \"state/levels.hpp\"\n  #  include \"menus/levels.hpp\"\n#include <SDL_ttf.h>\n");
    Write(src / "menus/menu.cpp", "#include \"state/levels.hpp\"\n#include \"gadgets/x.hpp\"\n");
    // Has no include at all, yet must be reported for its folder.
    Write(src / "gadgets/x.cpp", "int x;\n");
    // The exact text can be compared because CppFiles sorts the files and lines are read in order.
    // The included headers need not exist, as only their paths are examined.
    EXPECT_EQ(Joined(Violations(map, src)),
              "battle/lose.cpp:2: battle may not include menus/levels.hpp\n"
              "battle/lose.cpp:3: battle may not include SDL_ttf.h\n"
              "gadgets/x.cpp: its folder is not on the map\n"
              "menus/menu.cpp:2: gadgets/x.hpp is in no folder of the map\n"
              "platform/engine.cpp:2: platform may not include platform/sdl/draw.hpp\n"
              "state/arg.cpp:2: state may not include battle/wordship.hpp\n");
}
