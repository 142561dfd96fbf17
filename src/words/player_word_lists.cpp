/*
 * Stores each word list as a JSON file whose name is derived from the list's name, and reads lists
 * back with full checking. Lookups by id go through Find, which checks the id before a path is
 * built from it. Imports go through ImportJob, a state machine that moves from opening to reading,
 * finishing, encoding and writing, one piece per Step. A refusal at any stage jumps to Done with
 * the reason in the result, and the list's file is written only in the last working stage.
 */
#include "words/player_word_lists.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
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
// Written into new files and also required on reading, so raising it alone makes the lists already
// saved unreadable.
constexpr int kVersion = 1;
// IdOf and IsValidId share this limit; lowering it would shut out saved lists with longer ids.
constexpr std::size_t kMaxIdPrefix = 24;
constexpr const char* kExtension = ".json";
constexpr std::size_t kWordsEncodedPerStep = 20'000;

// Does no checking of its own: the id must have passed IsValidId or come from IdOf.
std::string PathOf(const std::string& dataDir, const std::string& id) {
    return (fs::path(FolderOf(dataDir)) / (id + kExtension)).string();
}

bool IsValidId(const std::string& id) {
    // The 9 is the hyphen and eight hex digits that IdOf adds, so an id has at most 33 characters.
    // Only length and characters are tested, not the hash.
    if (id.empty() || id.size() > kMaxIdPrefix + 9) return false;
    return std::all_of(id.begin(), id.end(), platform::IsSafeNameChar);
}

std::optional<PlayerWordList> ParseText(const std::string& id, const std::string& text) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // fails the next test.
    const json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto version = j.find("version");
    // The type is tested before the value is taken, so "1" as a string or 1.0 is turned down.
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
        // One bad word refuses the whole list; no shortened list is returned.
        if (!IsWordOf(word, listLanguage)) return std::nullopt;
        list.words.push_back(std::move(word));
    }
    if (list.words.empty()) return std::nullopt;
    return list;
}
}  // namespace

std::string FolderOf(const std::string& dataDir) { return (fs::path(dataDir) / "words").string(); }

bool IsValidName(const std::string& name) {
    if (name.empty() || name[0] == '.' || !IsValidUtf8(name)) return false;
    if (CodePointCount(name) > kMaxNameLetters) return false;
    // Testing single bytes is enough, because in valid UTF-8 the bytes of a multi-byte character
    // are all 0x80 or above and cannot match these.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

// Stricter than the test used on loading, so a saved list whose name has an invisible character
// can still be read.
bool IsValidNewName(const std::string& name) {
    return IsValidName(name) && platform::IsVisibleText(name);
}

// "My list!" gives the prefix "Mylist", and a name with no usable character gets "list". The hash
// covers the whole name, so names that shrink to the same prefix still get different ids unless
// their hashes collide too.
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
    // Eight digits and the closing null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return prefix + "-" + hex;
}

std::vector<PlayerWordList> All(const std::string& dataDir) {
    std::vector<PlayerWordList> out;
    if (dataDir.empty()) return out;
    std::error_code ec;
    // A folder that does not exist yet sets ec and gives an empty range, so the result is an empty
    // list and not an exception.
    for (const auto& entry : fs::directory_iterator(FolderOf(dataDir), ec)) {
        const fs::path& p = entry.path();
        if (p.extension() != kExtension) continue;
        // Going by the stem sends each file through the id check, so a stray file with an
        // unsuitable name is skipped.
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
    // An empty data folder or a malformed id counts as Absent, the default status, and the disk is
    // not touched.
    if (dataDir.empty() || !IsValidId(id)) return out;
    const platform::StoredFile file =
        platform::ReadStoredFile(PathOf(dataDir, id), kMaxListFileBytes);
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
    ImportJob job(dataDir, path, name, language, fallbackLanguage);
    while (!job.Step()) {
    }
    return job.result();
}

ImportJob::ImportJob(std::string dataDir, std::string path, const std::string& name,
                     const std::string& language, const std::string& fallbackLanguage)
    : dataDir_(std::move(dataDir)), path_(std::move(path)), reader_(language, fallbackLanguage) {
    // A path ending in "animals.txt" gives the name "animals". The member path_ is used because
    // the parameter has been moved from.
    result_.name = name.empty() ? fs::path(path_).stem().string() : name;
}

ImportJob::~ImportJob() { Close(); }

// May be called repeatedly: the -1 keeps a descriptor from being closed twice, which matters as
// Refuse, Finish and the destructor all call it.
void ImportJob::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Overwrites the reader's verdict, so result() reports this problem even when the words were read
// well.
void ImportJob::Refuse(WordFileProblem problem) {
    result_.read.problem = problem;
    Close();
    stage_ = Stage::Done;
}

// Each call runs one case and returns; stage_ carries the progress to the next call. Calling it
// again after Done changes nothing and returns true.
bool ImportJob::Step() {
    switch (stage_) {
        case Stage::Open: {
            if (!IsValidNewName(result_.name)) {
                Refuse(WordFileProblem::BadName);
                break;
            }
            result_.id = IdOf(result_.name);
            if (dataDir_.empty()) {
                Refuse(WordFileProblem::NoDataFolder);
                break;
            }
            // Without blocking, so that a FIFO in the file's place does not wait for a
            // writer; anything but a regular file cannot be read as a word list.
            do {
                fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            } while (fd_ < 0 && errno == EINTR);
            struct stat st {};
            // The checks use the open descriptor and not the path, so they hold for the very file
            // that will be read. Refuse closes it if it was opened.
            if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
                Refuse(WordFileProblem::CannotRead);
                break;
            }
            if (static_cast<std::uintmax_t>(st.st_size) > kMaxWordFileBytes) {
                Refuse(WordFileProblem::TooBig);
                break;
            }
            stage_ = Stage::Read;
            break;
        }
        case Stage::Read: {
            piece_.resize(kImportPieceBytes);
            ssize_t n;
            do {
                n = ::read(fd_, piece_.data(), piece_.size());
            } while (n < 0 && errno == EINTR);
            if (n < 0) {
                Refuse(WordFileProblem::CannotRead);
                break;
            }
            // Zero bytes mean the end of the file. After a piece the stage stays at Read, so the
            // next Step goes on from there.
            if (n > 0) {
                bytesRead_ += static_cast<std::size_t>(n);
                if (!reader_.Feed(std::string_view(piece_.data(), static_cast<std::size_t>(n))))
                    stage_ = Stage::Finish;  // refused: Finish says why
                break;
            }
            Close();
            stage_ = Stage::Finish;
            break;
        }
        case Stage::Finish: {
            // Needed for the path where Feed refused a piece, which arrives here with the file
            // still open.
            Close();
            piece_ = std::string();
            result_.read = reader_.Finish();
            // Done is set ahead of the checks, so a problem found by the reader ends the import;
            // only a good read moves on to Encode below.
            stage_ = Stage::Done;
            if (result_.read.problem != WordFileProblem::None) break;
            std::error_code ec;
            // A list with the same id is not overwritten; the import is refused before any text is
            // made.
            if (fs::exists(PathOf(dataDir_, result_.id), ec)) {
                Refuse(WordFileProblem::NameTaken);
                break;
            }
            // The words are letters only, so they need no escaping: the text is made a few
            // thousand words a step, a big list's without a long pause.
            const json head = {
                {"version", kVersion}, {"name", result_.name}, {"language", result_.read.language}};
            text_ = head.dump();
            text_.pop_back();  // the closing brace: the words follow
            text_ += ",\"words\":[";
            encoded_ = 0;
            stage_ = Stage::Encode;
            break;
        }
        case Stage::Encode: {
            const std::vector<std::string>& words = result_.read.words;
            // With 45,000 words the steps stop at 20,000, 40,000 and 45,000, and the last one also
            // closes the text.
            const std::size_t end = std::min(words.size(), encoded_ + kWordsEncodedPerStep);
            // encoded_ counts across steps, so only the list's very first word goes without a
            // comma.
            for (; encoded_ < end; ++encoded_)
                text_.append(encoded_ == 0 ? "\n\"" : ",\n\"").append(words[encoded_]) += '"';
            if (encoded_ == words.size()) {
                text_ += "\n]}\n";
                stage_ = Stage::Write;
            }
            break;
        }
        case Stage::Write: {
            std::error_code ec;
            fs::create_directories(FolderOf(dataDir_), ec);
            std::string problem;
            // A folder that is already there is no error for create_directories, so ec stops the
            // write only on a real failure.
            if (ec || !platform::WriteFileDurably(PathOf(dataDir_, result_.id), text_, problem))
                Refuse(WordFileProblem::CannotWrite);
            text_ = std::string();
            stage_ = Stage::Done;
            break;
        }
        case Stage::Done:
            break;
    }
    return done();
}

bool Delete(const std::string& dataDir, const std::string& id) {
    if (dataDir.empty() || !IsValidId(id)) return false;
    std::error_code ec;
    fs::remove(PathOf(dataDir, id), ec);
    // The answer comes from looking again, not from what remove reported, so deleting a list that
    // was already gone succeeds.
    return !fs::exists(PathOf(dataDir, id), ec);
}

}  // namespace player_word_lists
