#include "words/player_word_lists.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/durable_file.hpp"
#include "platform/safe_name.hpp"
#include "platform/visible_text.hpp"
#include "state/language.hpp"
#include "words/letters.hpp"
#include "words/utf8.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace player_word_lists {

namespace {
constexpr int kVersion = 1;
constexpr std::size_t kMaxIdPrefix = 24;
constexpr const char* kExtension = ".json";

std::string PathOf(const std::string& dataDir, const std::string& id) {
    return (fs::path(FolderOf(dataDir)) / (id + kExtension)).string();
}

bool IsValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdPrefix + 9) return false;
    return std::all_of(id.begin(), id.end(), platform::IsSafeNameChar);
}

std::optional<PlayerWordList> ParseText(const std::string& id, const std::string& text) {
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kVersion)
        return std::nullopt;
    auto name = j.find("name"), language = j.find("language"), words = j.find("words");
    if (name == j.end() || !name->is_string() || language == j.end() || !language->is_string() ||
        words == j.end() || !words->is_array())
        return std::nullopt;
    PlayerWordList list{id, name->get<std::string>(), language->get<std::string>(), {}};
    const Language listLanguage(list.language);
    if (!listLanguage.IsKnown() || !IsValidName(list.name)) return std::nullopt;
    for (const json& w : *words) {
        if (!w.is_string()) return std::nullopt;
        std::string word = w.get<std::string>();
        if (!IsWordOf(word, listLanguage)) return std::nullopt;
        list.words.push_back(std::move(word));
    }
    if (list.words.empty()) return std::nullopt;
    return list;
}

// The whole file, or nothing when it cannot be read; `tooBig` when it is over the limit
// (then it is not read at all).
std::optional<std::string> ReadSource(const std::string& path, bool& tooBig) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size > kMaxWordFileBytes) {
        tooBig = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}
}  // namespace

std::string FolderOf(const std::string& dataDir) { return (fs::path(dataDir) / "words").string(); }

bool IsValidName(const std::string& name) {
    if (name.empty() || name[0] == '.' || !IsValidUtf8(name)) return false;
    if (CodePointCount(name) > kMaxNameLetters) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

bool IsValidNewName(const std::string& name) {
    return IsValidName(name) && platform::IsVisibleText(name);
}

std::string IdOf(const std::string& name) {
    std::string prefix;
    for (char c : name)
        if (platform::IsSafeNameChar(c) && prefix.size() < kMaxIdPrefix) prefix += c;
    if (prefix.empty()) prefix = "list";
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return prefix + "-" + hex;
}

std::vector<PlayerWordList> All(const std::string& dataDir) {
    std::vector<PlayerWordList> out;
    if (dataDir.empty()) return out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FolderOf(dataDir), ec)) {
        const fs::path& p = entry.path();
        if (p.extension() != kExtension) continue;
        if (auto list = Load(dataDir, p.stem().string())) out.push_back(std::move(*list));
    }
    std::sort(out.begin(), out.end(),
              [](const PlayerWordList& a, const PlayerWordList& b) { return a.name < b.name; });
    return out;
}

std::optional<PlayerWordList> Load(const std::string& dataDir, const std::string& id) {
    return Find(dataDir, id).list;
}

std::optional<PlayerWordList> ParseList(const std::string& id, const std::string& text) {
    // The text is the player's file: nothing in it may end the game.
    try {
        return ParseText(id, text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

FoundList Find(const std::string& dataDir, const std::string& id) {
    FoundList out;
    if (dataDir.empty() || !IsValidId(id)) return out;
    const platform::StoredFile file = platform::ReadStoredFile(PathOf(dataDir, id));
    switch (file.outcome) {
        case platform::StoredFile::Outcome::Absent:
            return out;
        case platform::StoredFile::Outcome::Read:
            out.list = ParseList(id, file.text);
            out.status = out.list ? FoundList::Status::Read : FoundList::Status::Unreadable;
            if (!out.list) out.problem = "is not a word list of this game";
            return out;
        case platform::StoredFile::Outcome::WrongKind:
        case platform::StoredFile::Outcome::TooLarge:
        case platform::StoredFile::Outcome::Failed:
            out.status = FoundList::Status::Unreadable;
            out.problem = file.problem;
            return out;
    }
    return out;
}

ImportResult Import(const std::string& dataDir, const std::string& path, const std::string& name,
                    const std::string& language, const std::string& fallbackLanguage) {
    ImportResult r;
    r.name = name.empty() ? fs::path(path).stem().string() : name;
    auto refuse = [&](WordFileProblem problem) {
        r.read.problem = problem;
        return r;
    };
    if (!IsValidNewName(r.name)) return refuse(WordFileProblem::BadName);
    r.id = IdOf(r.name);
    if (dataDir.empty()) return refuse(WordFileProblem::NoDataFolder);
    bool tooBig = false;
    const std::optional<std::string> bytes = ReadSource(path, tooBig);
    if (!bytes) return refuse(tooBig ? WordFileProblem::TooBig : WordFileProblem::CannotRead);
    r.read = ReadWordFile(*bytes, language, fallbackLanguage);
    if (r.read.problem != WordFileProblem::None) return r;
    std::error_code ec;
    if (fs::exists(PathOf(dataDir, r.id), ec)) return refuse(WordFileProblem::NameTaken);
    const json j = {{"version", kVersion},
                    {"name", r.name},
                    {"language", r.read.language},
                    {"words", r.read.words}};
    fs::create_directories(FolderOf(dataDir), ec);
    std::string problem;
    if (ec || !platform::WriteFileDurably(PathOf(dataDir, r.id), j.dump(1), problem))
        return refuse(WordFileProblem::CannotWrite);
    return r;
}

bool Delete(const std::string& dataDir, const std::string& id) {
    if (dataDir.empty() || !IsValidId(id)) return false;
    std::error_code ec;
    fs::remove(PathOf(dataDir, id), ec);
    return !fs::exists(PathOf(dataDir, id), ec);
}

}  // namespace player_word_lists
