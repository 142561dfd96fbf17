#include "words/word_import.hpp"

#include <set>

#include "state/language.hpp"
#include "state/texts.hpp"
#include "words/letters.hpp"
#include "words/utf8.hpp"

namespace {
constexpr std::size_t kRejectedShown = 10;
constexpr const char* kBom = "\xEF\xBB\xBF";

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
            flush();
            if (c == '\n') ++line;
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

}  // namespace

bool IsWordOf(const std::string& folded, const Language& language) {
    const std::vector<std::string> letters = SplitCodePoints(folded);
    if (letters.empty() || letters.size() > kMaxWordLetters) return false;
    for (const std::string& l : letters)
        if (!IsLetterOf(l, language)) return false;
    return true;
}

WordFileRead ReadWordFile(const std::string& bytes, const std::string& language,
                          const std::string& fallbackLanguage) {
    WordFileRead r;
    if (bytes.size() > kMaxWordFileBytes) {
        r.problem = WordFileProblem::TooBig;
        return r;
    }
    if (!IsValidUtf8(bytes)) {
        r.problem = WordFileProblem::NotUtf8;
        return r;
    }
    const std::string text = bytes.rfind(kBom, 0) == 0 ? bytes.substr(3) : bytes;
    const std::vector<Entry> entries = SplitEntries(text);
    r.language = language;
    if (r.language.empty()) {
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
        if (!IsWordOf(folded, r.language)) {
            r.rejected.push_back({e.line, e.text});
        } else if (!seen.insert(folded).second) {
            ++r.duplicates;
        } else {
            r.words.push_back(folded);
        }
    }
    if (r.words.empty()) r.problem = WordFileProblem::NoWords;
    return r;
}

namespace {
std::string_view Refusal(const WordFileRead& read, bool ru) {
    switch (read.problem) {
        case WordFileProblem::TooBig:
            return texts::Get(TextId::FileTooBig, ru);
        case WordFileProblem::NotUtf8:
            return texts::Get(TextId::FileNotUtf8, ru);
        case WordFileProblem::NoWords:
            return texts::Get(Language(read.language).IsRussian() ? TextId::FileNoRussianWords
                                                                  : TextId::FileNoEnglishWords,
                              ru);
        case WordFileProblem::CannotRead:
            return texts::Get(TextId::FileCannotBeRead, ru);
        case WordFileProblem::BadName:
            return texts::Get(TextId::ListBadName, ru);
        case WordFileProblem::NameTaken:
            return texts::Get(TextId::ListNameTaken, ru);
        case WordFileProblem::NoDataFolder:
            return texts::Get(TextId::NoDataFolder, ru);
        case WordFileProblem::CannotWrite:
            return texts::Get(TextId::ListNotWritten, ru);
        case WordFileProblem::None:
            break;
    }
    return "";
}

// Long entries are cut for the message.
std::string Shown(const std::string& entry) {
    constexpr std::size_t kShownLetters = 30;
    const std::vector<std::string> letters = SplitCodePoints(entry);
    if (letters.size() <= kShownLetters) return entry;
    std::string out;
    for (std::size_t i = 0; i < kShownLetters; ++i) out += letters[i];
    return out + "…";
}
}  // namespace

std::string DescribeWordFileRead(const WordFileRead& read, const std::string& listName, bool ru) {
    if (read.problem != WordFileProblem::None)
        return texts::Get(TextId::NotImported, ru, {Refusal(read, ru)});
    const std::string n = std::to_string(read.words.size());
    const bool russianWords = Language(read.language).IsRussian();
    std::string out =
        texts::Get(read.words.size() == 1 ? TextId::ImportedOneWord : TextId::ImportedWords, ru,
                   {listName, n});
    out += texts::Get(russianWords ? TextId::ImportedInRussian : TextId::ImportedInEnglish, ru);
    if (read.duplicates > 0) {
        out += texts::Get(
            read.duplicates == 1 ? TextId::OneDuplicateDropped : TextId::DuplicatesDropped, ru,
            {std::to_string(read.duplicates)});
    }
    if (!read.rejected.empty()) {
        out += texts::Get(TextId::NotTaken, ru);
        for (std::size_t i = 0; i < read.rejected.size() && i < kRejectedShown; ++i)
            out +=
                texts::Get(TextId::NotTakenLine, ru,
                           {std::to_string(read.rejected[i].line), Shown(read.rejected[i].entry)});
        if (read.rejected.size() > kRejectedShown) {
            out += texts::Get(TextId::NotTakenMore, ru,
                              {std::to_string(read.rejected.size() - kRejectedShown)});
        }
    }
    return out;
}
