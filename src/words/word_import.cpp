/*
 * Turns the raw bytes of a word file into a checked, folded list of words, and turns the outcome
 * of an import into text for the player. The bytes pass a size test and a UTF-8 test, are split
 * into entries with line numbers, and then each entry is kept, counted as a duplicate or reported.
 * When no language is given, the entries first vote on one with the same test that later decides
 * what is kept. Everything learned travels in one `WordFileRead`, from which the message is built
 * without going back to the file.
 */
#include "words/word_import.hpp"

#include <set>

#include "state/language.hpp"
#include "words/letters.hpp"
#include "words/utf8.hpp"

namespace {
constexpr std::size_t kRejectedShown = 10;
// The UTF-8 byte order mark, three bytes that some editors put before the text. `ReadWordFile`
// skips it by that length, so the two belong together.
constexpr const char* kBom = "\xEF\xBB\xBF";

// Testing single bytes cannot cut a letter in half: all separators are ASCII, and every byte of a
// longer UTF-8 sequence is 0x80 or above. Other punctuation stays in the entry, so "cat." is one
// entry and is later rejected whole.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == ',' ||
           c == ';';
}

struct Entry {
    int line;
    std::string text;  // as written
};

std::vector<Entry> SplitEntries(const std::string& text) {
    std::vector<Entry> out;
    int line = 1;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.push_back({line, current});
        current.clear();
    };
    for (char c : text) {
        if (IsSeparator(c)) {
            // Flushed before the line number moves on, or the last word of a line would be
            // reported on the next one.
            flush();
            if (c == '\n') ++line;
        } else {
            current += c;
        }
    }
    // The last entry has no separator after it when the file does not end in a newline.
    flush();
    return out;
}

}  // namespace

bool IsWordOf(const std::string& folded, const Language& language) {
    // Split into letters so that the limit counts letters, not bytes: 24 Russian letters take 48
    // bytes and still fit.
    const std::vector<std::string> letters = SplitCodePoints(folded);
    if (letters.empty() || letters.size() > kMaxWordLetters) return false;
    for (const std::string& l : letters)
        if (!IsLetterOf(l, language)) return false;
    return true;
}

WordFileRead ReadWordFile(const std::string& bytes, const std::string& language,
                          const std::string& fallbackLanguage) {
    WordFileRead r;
    // The size comes first, so an oversized file costs no further work; exactly
    // `kMaxWordFileBytes` is still accepted. Both early refusals leave `language` and the lists
    // empty.
    if (bytes.size() > kMaxWordFileBytes) {
        r.problem = WordFileProblem::TooBig;
        return r;
    }
    if (!IsValidUtf8(bytes)) {
        r.problem = WordFileProblem::NotUtf8;
        return r;
    }
    // `rfind` from position 0 can match only at the very start, so this is a prefix test that does
    // not search the whole text. A mark left in place would stick to the first word and get it
    // rejected.
    const std::string text = bytes.rfind(kBom, 0) == 0 ? bytes.substr(3) : bytes;
    const std::vector<Entry> entries = SplitEntries(text);
    r.language = language;
    if (r.language.empty()) {
        // Each entry votes for the language in which it would be kept, repeats included; one with
        // digits or mixed alphabets votes for neither. "кот dog лиса x1" gives 2 to 1 for Russian.
        // A file without entries ties at 0 to 0 and takes the fallback.
        int rus = 0, eng = 0;
        for (const Entry& e : entries) {
            const std::string folded = FoldToLower(e.text);
            rus += IsWordOf(folded, Language::Russian());
            eng += IsWordOf(folded, Language::English());
        }
        r.language = rus > eng   ? Language::Russian().stored()
                     : eng > rus ? Language::English().stored()
                                 : fallbackLanguage;
    }
    std::set<std::string> seen;
    for (const Entry& e : entries) {
        const std::string folded = FoldToLower(e.text);
        // Rejection is tested before repetition, so a bad entry that occurs twice is reported
        // twice and never counts as a duplicate. "Cat cat c4t CAT" keeps "cat", counts 2
        // duplicates and rejects "c4t".
        if (!IsWordOf(folded, r.language)) {
            r.rejected.push_back({e.line, e.text});
        } else if (!seen.insert(folded).second) {
            ++r.duplicates;
        } else {
            // The set only answers whether a word was seen; the vector keeps the file's order,
            // which the sorted set would lose.
            r.words.push_back(folded);
        }
    }
    if (r.words.empty()) r.problem = WordFileProblem::NoWords;
    return r;
}

namespace {
// The limits 2 MB, 24 and 40 are written out in these texts, so a change to `kMaxWordFileBytes`,
// `kMaxWordLetters` or `player_word_lists::kMaxNameLetters` has to be repeated here.
std::string Refusal(const WordFileRead& read, bool ru) {
    switch (read.problem) {
        case WordFileProblem::TooBig:
            return ru ? "файл больше 2 МБ." : "the file is larger than 2 MB.";
        case WordFileProblem::NotUtf8:
            return ru ? "файл не в кодировке UTF-8." : "the file is not UTF-8 text.";
        case WordFileProblem::NoWords:
            // The language is known here even if the player gave none, because `ReadWordFile`
            // settles it before it can report `NoWords`.
            if (Language(read.language).IsRussian())
                return ru ? "в файле нет слов из русских букв (а–я, ё) длиной от 1 до 24."
                          : "the file holds no word of 1 to 24 Russian letters (а–я, ё).";
            return ru ? "в файле нет слов из английских букв (a–z) длиной от 1 до 24."
                      : "the file holds no word of 1 to 24 English letters (a–z).";
        case WordFileProblem::CannotRead:
            return ru ? "файл не читается." : "the file cannot be read.";
        case WordFileProblem::BadName:
            return ru ? "имя списка не может содержать / или \\, начинаться с точки или быть "
                        "длиннее 40 букв."
                      : "a list name may not hold / or \\, start with a dot or be longer than 40 "
                        "letters.";
        case WordFileProblem::NameTaken:
            return ru ? "список с таким именем уже есть: удалите его или выберите другое имя."
                      : "a list of that name exists: delete it first or choose another name.";
        case WordFileProblem::NoDataFolder:
            return ru ? "нет папки данных игры." : "the game has no data folder.";
        case WordFileProblem::CannotWrite:
            return ru ? "список не удалось записать." : "the list could not be written.";
        case WordFileProblem::None:
            break;
    }
    return "";
}

// Long entries are cut for the message.
std::string Shown(const std::string& entry) {
    // An entry can run to the whole file when it holds no separator. The cut falls between
    // letters, so the message stays valid UTF-8.
    constexpr std::size_t kShownLetters = 30;
    const std::vector<std::string> letters = SplitCodePoints(entry);
    if (letters.size() <= kShownLetters) return entry;
    std::string out;
    for (std::size_t i = 0; i < kShownLetters; ++i) out += letters[i];
    return out + "…";
}
}  // namespace

std::string DescribeWordFileRead(const WordFileRead& read, const std::string& listName, bool ru) {
    // A refusal is the whole message: entries collected in `rejected` before a `NoWords` result
    // are not listed.
    if (read.problem != WordFileProblem::None)
        return (ru ? "Не импортировано: " : "Not imported: ") + Refusal(read, ru);
    const std::string n = std::to_string(read.words.size());
    const bool russianWords = Language(read.language).IsRussian();
    // The Russian text puts the number after a label and so needs no plural form; the English one
    // has to choose between "word" and "words".
    std::string out = ru ? "Импортирован список «" + listName + "»: слов — " + n +
                               (russianWords ? " (русский)." : " (английский).")
                         : "Imported \"" + listName + "\": " + n +
                               (read.words.size() == 1 ? " word" : " words") +
                               (russianWords ? " (Russian)." : " (English).");
    if (read.duplicates > 0) {
        const std::string d = std::to_string(read.duplicates);
        out +=
            ru ? " Повторов отброшено: " + d + "."
               : " " + d + (read.duplicates == 1 ? " duplicate dropped." : " duplicates dropped.");
    }
    if (!read.rejected.empty()) {
        out += ru ? "\nНе взято:" : "\nNot taken:";
        for (std::size_t i = 0; i < read.rejected.size() && i < kRejectedShown; ++i)
            out += (ru ? "\n  строка " : "\n  line ") + std::to_string(read.rejected[i].line) +
                   ": \"" + Shown(read.rejected[i].entry) + "\"";
        // With 13 rejected entries the loop above prints ten and this line adds "and 3 more"; with
        // exactly ten nothing is added.
        if (read.rejected.size() > kRejectedShown) {
            const std::string more = std::to_string(read.rejected.size() - kRejectedShown);
            out += ru ? "\n  и ещё " + more : "\n  and " + more + " more";
        }
    }
    return out;
}
