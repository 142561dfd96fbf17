// The player's own word lists: one file per list in `<data>/words/`, named from the list's
// name (`<safe part>-<hash>.json`, so that no name can reach outside the folder), each a
// JSON text {"version": 1, "name": ..., "language": "rus"|"eng", "words": [...]}, written
// durably. An import that is refused changes nothing on disk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "words/word_import.hpp"

struct PlayerWordList {
    std::string id;    ///< the file name without ".json"
    std::string name;  ///< as the player gave it
    std::string language;
    std::vector<std::string> words;
};

namespace player_word_lists {

constexpr std::size_t kMaxNameLetters = 40;
/// The largest list file that is read: the most letters and words an import keeps, in
/// two-byte letters, with room to spare.
constexpr std::size_t kMaxListFileBytes = 16 * 1024 * 1024;
/// How much of a word file one step of an ImportJob reads.
constexpr std::size_t kImportPieceBytes = 64 * 1024;

/// `<dataDir>/words`.
std::string FolderOf(const std::string& dataDir);
/// 1 to 40 letters of UTF-8 with no control character, no '/' or '\', not starting with a
/// dot (so never "." or "..").
bool IsValidName(const std::string& name);
/// A valid name that a new list may take: also no bidirectional control or other invisible
/// character, so that no name looks like another.
bool IsValidNewName(const std::string& name);
/// The file id of a valid name: its ASCII letters, digits, '-' and '_' (at most 24), a '-'
/// and eight hex digits of a hash of the whole name.
std::string IdOf(const std::string& name);

/// Every readable list of the folder, ordered by name; unreadable files are skipped.
std::vector<PlayerWordList> All(const std::string& dataDir);
std::optional<PlayerWordList> Load(const std::string& dataDir, const std::string& id);

/// A list looked up by id, telling a file that is gone from one that is there but cannot be
/// used (a failing disk, no permission, a text that is not a list).
struct FoundList {
    enum class Status { Read, Absent, Unreadable };
    Status status = Status::Absent;
    std::optional<PlayerWordList> list;  ///< when Read
    std::string problem;                 ///< when Unreadable: what was found, for the log
};
FoundList Find(const std::string& dataDir, const std::string& id);
/// The list a stored text holds, or nothing when the text is not a list of version 1 with a
/// valid name, a known language and at least one word, every word of that language. Never
/// throws.
std::optional<PlayerWordList> ParseList(const std::string& id, const std::string& text);

struct ImportResult {
    WordFileRead read;  ///< `read.problem` says why when refused
    std::string name;   ///< the list's name
    std::string id;
};
/// Imports the file at `path` as the list `name` (empty: the file's name without its
/// extension) of `language` (empty: guessed from the words, `fallbackLanguage` on a tie).
ImportResult Import(const std::string& dataDir, const std::string& path, const std::string& name,
                    const std::string& language, const std::string& fallbackLanguage);

/// The same import done a step at a time, so that a caller with frames to draw never waits
/// long: each step reads at most kImportPieceBytes of the file, or makes part of the list's
/// text, or writes it.
class ImportJob {
public:
    ImportJob(std::string dataDir, std::string path, const std::string& name,
              const std::string& language, const std::string& fallbackLanguage);
    ~ImportJob();
    ImportJob(const ImportJob&) = delete;
    ImportJob& operator=(const ImportJob&) = delete;

    /// Does the next piece of the work; true once the import is over.
    bool Step();
    bool done() const { return stage_ == Stage::Done; }
    /// Bytes of the file read so far.
    std::size_t bytesRead() const { return bytesRead_; }
    /// The outcome; complete once done().
    const ImportResult& result() const { return result_; }

private:
    enum class Stage { Open, Read, Finish, Encode, Write, Done };
    void Refuse(WordFileProblem problem);
    void Close();

    std::string dataDir_, path_;
    ImportResult result_;
    WordFileReader reader_;
    Stage stage_ = Stage::Open;
    int fd_ = -1;
    std::size_t bytesRead_ = 0;
    std::string piece_;
    std::string text_;         ///< the list's file, between the steps that make and write it
    std::size_t encoded_ = 0;  ///< words of the list in `text_` so far
};
/// Removes the list; true when it is gone afterwards.
bool Delete(const std::string& dataDir, const std::string& id);

}  // namespace player_word_lists
