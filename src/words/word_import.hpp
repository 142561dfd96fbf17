// Reading a player's word file: text in UTF-8 (a byte order mark is skipped), UTF-16 with a
// byte order mark, or one of the old Russian code pages CP1251 and KOI8-R (told apart by
// their letters, see words/text_encoding.hpp). Words are split on whitespace, commas and
// semicolons, folded to lower case and kept when made of 1 to 24 letters of the list's
// language (Russian а–я and ё, English a–z). A hunspell dictionary (a first line that is a
// count, then one `word/FLAGS` a line) gives the word of each line, its flags dropped.
// Duplicates are dropped; every other entry that is not kept is reported with its line
// number. The file is read in pieces of any size, each in time linear in its length.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "state/language.hpp"
#include "words/text_encoding.hpp"

struct RejectedEntry {
    int line = 0;  ///< 1 for the first line
    std::string entry;  ///< as written; one of more than 30 letters cut to its first 31
    bool operator==(const RejectedEntry&) const = default;
};

/// Why a file cannot be a word list.
enum class WordFileProblem {
    None,
    TooBig,        ///< more bytes than any word list has (kMaxWordFileBytes)
    TooManyWords,  ///< more entries or letters than a list may hold
    NotUtf8,       ///< not text of an encoding read with certainty; see `likelyEncoding`
    NoWords,
    CannotRead,
    BadName,
    NameTaken,
    NoDataFolder,
    CannotWrite
};

struct WordFileRead {
    WordFileProblem problem = WordFileProblem::None;
    std::string language;            ///< "rus" or "eng"
    std::vector<std::string> words;  ///< in file order, each once
    std::vector<RejectedEntry> rejected;
    int duplicates = 0;
    TextEncoding encoding = TextEncoding::Utf8;  ///< what the file was read as
    bool hunspell = false;                       ///< read as a hunspell dictionary
    /// For NotUtf8: the encoding the file seems to be in (Unknown: none in particular).
    TextEncoding likelyEncoding = TextEncoding::Unknown;
};

/// A file is not read past this many bytes: far more than any word list holds.
constexpr std::size_t kMaxWordFileBytes = 64 * 1024 * 1024;
/// What a list may hold: entries (words and the rest) and letters, in any encoding. Debian's
/// whole Russian hunspell dictionary (some 80,000 words) and its English word lists fit.
constexpr std::size_t kMaxWordFileEntries = 250'000;
constexpr std::size_t kMaxWordFileLetters = 4'000'000;
constexpr std::size_t kMaxWordLetters = 24;

/// True when `folded` (already lower case) is 1 to kMaxWordLetters letters of `language`.
bool IsWordOf(std::string_view folded, const Language& language);

/// Reads a word file piece by piece: Feed each piece of its bytes in order, then Finish.
class WordFileReader {
public:
    /// `language`: "rus", "eng", or empty for the language most entries are written in
    /// (`fallbackLanguage` on a tie).
    WordFileReader(std::string language, std::string fallbackLanguage);

    /// The next piece of the file. False once the file is refused: the rest need not come.
    bool Feed(std::string_view bytes);
    /// The end of the file: what it holds.
    WordFileRead Finish();

private:
    struct Entry {
        int line;
        std::string written;  ///< cut after kShownLetters + 1 letters
        std::string folded;   ///< for a word of either language
        enum class Kind : unsigned char { Russian, English, None } kind;
        bool duplicate;
    };
    enum class Layout : unsigned char { Undecided, Plain, Hunspell };

    void Refuse(WordFileProblem problem);
    void StartDecoding(bool whole);
    void Split(std::string_view utf8);
    void SplitPlain(std::string_view utf8);
    void EndEntry();

    std::string language_, fallbackLanguage_;
    WordFileRead read_;
    std::size_t bytes_ = 0;
    std::string sample_;  ///< the start of the file, until its encoding is known
    std::optional<TextDecoder> decoder_;
    std::string decoded_;  ///< scratch: the piece being split, as UTF-8
    Layout layout_ = Layout::Undecided;
    std::string firstLine_;           ///< the first line, until the layout is known
    bool restOfLineSkipped_ = false;  ///< hunspell: past the word of this line
    int line_ = 1;
    std::string current_;  ///< the entry being read
    std::size_t currentLetters_ = 0;
    std::size_t letters_ = 0;
    int russian_ = 0, english_ = 0;  ///< entries that are words of each language
    std::vector<Entry> entries_;
    std::unordered_set<std::string> seen_;
};

/// Reads a whole file held in `bytes` (see WordFileReader).
WordFileRead ReadWordFile(const std::string& bytes, const std::string& language,
                          const std::string& fallbackLanguage);

/// What to tell the player about an import, in Russian or English: why it was refused (and
/// for text of another encoding, how to convert it), or how many words were taken, what the
/// file was read as when it was not plain UTF-8, and which entries were not taken (the
/// first ten with their lines, then how many more).
std::string DescribeWordFileRead(const WordFileRead& read, const std::string& listName,
                                 bool russian);
