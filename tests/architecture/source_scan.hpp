// Reading the game's own sources as text, for the checks that hold over the whole tree:
// the include map and where the player-facing texts live.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace source_scan {

/// The source tree the build was made from.
inline std::filesystem::path SourceRoot() { return KEYSTRIKE_SOURCE_DIR; }

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every .cpp and .hpp under `root`, as paths relative to it with '/' separators, sorted.
inline std::vector<std::string> CppFiles(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp"))
            files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// A string literal of a source file and the line it starts on.
struct Literal {
    std::string text;  ///< as written between the quotes (escapes not decoded)
    int line = 0;
};

/// The ordinary string literals of `code`, comments skipped; raw strings are not used in the
/// game's sources and would be read as ordinary ones. Character literals are skipped.
inline std::vector<Literal> StringLiterals(const std::string& code) {
    std::vector<Literal> found;
    int line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            while (i < code.size() && code[i] != '\n') ++i;
            --i;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i += 2;
            while (i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/')) {
                if (code[i] == '\n') ++line;
                ++i;
            }
            ++i;
        } else if (c == '"' || c == '\'') {
            Literal literal{"", line};
            for (++i; i < code.size() && code[i] != c; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) literal.text += code[i++];
                if (code[i] == '\n') ++line;
                literal.text += code[i];
            }
            if (c == '"') found.push_back(std::move(literal));
        }
    }
    return found;
}

}  // namespace source_scan
