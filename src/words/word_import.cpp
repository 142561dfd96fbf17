/*
 * Takes the raw bytes of a word file through encoding, layout, entries and language, then words
 * the outcome for the player. Feed gathers a sample until StartDecoding can choose a decoder; from
 * then on each piece is decoded and handed to Split, which settles the layout from the first line
 * and cuts the text into entries that EndEntry classifies. Finish must come last: it drains what
 * is still held, settles the list's language and only then sorts the entries into words,
 * duplicates and rejected ones. A refusal is kept in read_ and stops the later steps, and
 * DescribeWordFileRead turns the result into a message.
 */
#include "words/word_import.hpp"

#include <string>

#include "platform/utf8.hpp"
#include "state/language.hpp"
#include "state/texts.hpp"
#include "words/letters.hpp"
#include "words/utf8.hpp"

namespace {
constexpr std::size_t kRejectedShown = 10;
// The reader keeps one letter more than this, so that Shown can tell an entry of exactly 30
// letters from a longer one that needs an ellipsis.
constexpr std::size_t kShownLetters = 30;
// In bytes: how much of a first line without its newline is held back while it could still be a
// count.
constexpr std::size_t kLongestCountLine = 32;

// Testing single bytes is enough in UTF-8: the bytes of a multi-byte character are all 0x80 or
// above, so none can pass for one of these.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == ',' ||
           c == ';';
}
// Without the comma and semicolon: in a hunspell line those stay part of the entry.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A hunspell dictionary's first line: its number of words, alone (spaces around it).
bool IsCountLine(std::string_view line) {
    // The carriage return is trimmed too, so a count line with a Windows ending passes. " 1200 \r"
    // leaves "1200" and is a count; "12 34" keeps its inner space and is not, nor is a blank line.
    const std::size_t first = line.find_first_not_of(" \t\r\v\f");
    if (first == std::string_view::npos) return false;
    const std::size_t last = line.find_last_not_of(" \t\r\v\f");
    const std::string_view digits = line.substr(first, last + 1 - first);
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}
}  // namespace

bool IsWordOf(std::string_view folded, const Language& language) {
    std::size_t letters = 0;
    for (std::size_t i = 0; i < folded.size();) {
        const std::size_t next = platform::utf8::NextCodePoint(folded, i);
        // The count is tested first, so a long text is given up at its 25th letter instead of
        // being walked to its end.
        if (++letters > kMaxWordLetters || !IsLetterOf(folded.substr(i, next - i), language))
            return false;
        i = next;
    }
    return letters > 0;
}

WordFileReader::WordFileReader(std::string language, std::string fallbackLanguage)
    : language_(std::move(language)), fallbackLanguage_(std::move(fallbackLanguage)) {}

// The first problem stays: a later one, met while the callers unwind, does not replace it.
void WordFileReader::Refuse(WordFileProblem problem) {
    if (read_.problem == WordFileProblem::None) read_.problem = problem;
}

bool WordFileReader::Feed(std::string_view bytes) {
    if (read_.problem != WordFileProblem::None) return false;
    bytes_ += bytes.size();
    // Counted in raw bytes and checked before anything is stored or decoded, so an oversized piece
    // is never buffered. A file of exactly the limit passes.
    if (bytes_ > kMaxWordFileBytes) {
        Refuse(WordFileProblem::TooBig);
        return false;
    }
    if (!decoder_) {
        sample_.append(bytes);
        // A file shorter than the sample never gets past this point in Feed; Finish starts the
        // decoding for it.
        if (sample_.size() < kEncodingSampleBytes) return true;
        StartDecoding(/*whole=*/false);
        return read_.problem == WordFileProblem::None;
    }
    decoded_.clear();
    if (!decoder_->Decode(bytes, decoded_)) {
        Refuse(WordFileProblem::NotUtf8);
        return false;
    }
    Split(decoded_);
    return read_.problem == WordFileProblem::None;
}

void WordFileReader::StartDecoding(bool whole) {
    // The same first bytes decide, however the file came in pieces.
    const EncodingGuess guess =
        GuessEncoding(std::string_view(sample_).substr(0, kEncodingSampleBytes), whole);
    // decoder_ stays empty on this path, so Finish has to look at the problem before it touches
    // the decoder.
    if (!guess.sure) {
        read_.likelyEncoding = guess.encoding;
        Refuse(WordFileProblem::NotUtf8);
        return;
    }
    read_.encoding = guess.encoding;
    decoder_.emplace(guess.encoding);
    decoded_.clear();
    // The guess saw at most kEncodingSampleBytes, but the whole buffer is decoded here: the last
    // piece fed may have carried it far past that size.
    if (!decoder_->Decode(std::string_view(sample_).substr(guess.bomBytes), decoded_)) {
        Refuse(WordFileProblem::NotUtf8);
        return;
    }
    sample_ = std::string();
    Split(decoded_);
}

// Expects decoded text in file order. While the layout is undecided the first line collects in
// firstLine_, across as many pieces as it takes; afterwards the text goes straight to the
// splitting for its layout.
void WordFileReader::Split(std::string_view utf8) {
    if (layout_ == Layout::Undecided) {
        // Held back until the first line shows whether this is a hunspell dictionary.
        const std::size_t end = utf8.find('\n');
        firstLine_.append(utf8.substr(0, end));
        // Wait for more only while the unfinished line is short and blank or all digits. Anything
        // else already rules out a count, so the text need not be held.
        if (end == std::string_view::npos && firstLine_.size() <= kLongestCountLine &&
            (firstLine_.find_first_not_of(" \t\r\v\f") == std::string::npos ||
             IsCountLine(firstLine_)))
            return;
        if (end != std::string_view::npos && IsCountLine(firstLine_)) {
            layout_ = Layout::Hunspell;
            read_.hunspell = true;
            line_ = 2;
            firstLine_ = std::string();
            Split(utf8.substr(end + 1));
            return;
        }
        layout_ = Layout::Plain;
        const std::string held = std::move(firstLine_);
        firstLine_ = std::string();
        SplitPlain(held);
        // Starts at the newline itself, not after it, so that SplitPlain ends the held entry and
        // advances line_.
        if (end != std::string_view::npos) SplitPlain(utf8.substr(end));
        return;
    }
    if (layout_ == Layout::Plain) {
        SplitPlain(utf8);
        return;
    }
    // Hunspell: one word a line, before its flags ("/...") and any fields after a space.
    for (char c : utf8) {
        if (c == '\n') {
            EndEntry();
            restOfLineSkipped_ = false;
            ++line_;
        } else if (restOfLineSkipped_) {
            continue;
        } else if (c == '/' || IsSpace(c)) {
            // "кот/AB" ends its entry at the slash; the EndEntry at the newline then finds
            // current_ empty and adds nothing.
            EndEntry();
            restOfLineSkipped_ = true;
        } else {
            if (!platform::utf8::IsContinuation(c)) ++currentLetters_, ++letters_;
            if (currentLetters_ <= kShownLetters + 1) current_ += c;
        }
        if (read_.problem != WordFileProblem::None) return;
    }
    // EndEntry checks this limit as well, but a long run without any separator never reaches it,
    // so the total is tested again after each piece.
    if (letters_ > kMaxWordFileLetters) Refuse(WordFileProblem::TooManyWords);
}

void WordFileReader::SplitPlain(std::string_view utf8) {
    for (char c : utf8) {
        if (IsSeparator(c)) {
            EndEntry();
            if (c == '\n') ++line_;
            if (read_.problem != WordFileProblem::None) return;
        } else {
            // Letters past what a message shows are counted, not kept: no entry that long
            // is a word.
            if (!platform::utf8::IsContinuation(c)) ++currentLetters_, ++letters_;
            if (currentLetters_ <= kShownLetters + 1) current_ += c;
        }
    }
    if (letters_ > kMaxWordFileLetters) Refuse(WordFileProblem::TooManyWords);
}

// Closes the entry in current_, if there is one, so runs of separators produce nothing. The entry
// is stored even when it is no word, because whether it is kept depends on the list's language,
// which may not be known before Finish.
void WordFileReader::EndEntry() {
    if (current_.empty()) return;
    // Tested before adding: the 250,000th entry still fits, the next one refuses the file.
    if (entries_.size() >= kMaxWordFileEntries || letters_ > kMaxWordFileLetters) {
        Refuse(WordFileProblem::TooManyWords);
        return;
    }
    Entry e{line_, std::move(current_), {}, Entry::Kind::None, false};
    current_.clear();
    // current_ may have been cut after 31 letters, but anything that passes this test is complete.
    // Longer entries keep Kind::None and are not folded.
    if (currentLetters_ <= kMaxWordLetters) {
        std::string folded = FoldToLower(e.written);
        if (IsWordOf(folded, Language::Russian()))
            e.kind = Entry::Kind::Russian;
        else if (IsWordOf(folded, Language::English()))
            e.kind = Entry::Kind::English;
        if (e.kind != Entry::Kind::None) {
            ++(e.kind == Entry::Kind::Russian ? russian_ : english_);
            // Compared in folded form, so "Кот" followed by "кот" marks the second as a duplicate.
            // It was still counted for its language on the line above.
            e.duplicate = !seen_.insert(folded).second;
            e.folded = std::move(folded);
        }
    }
    currentLetters_ = 0;
    entries_.push_back(std::move(e));
}

// To be called once, after the last Feed, also when Feed returned false: the result and the
// entries are moved out of the reader.
WordFileRead WordFileReader::Finish() {
    if (read_.problem == WordFileProblem::None && !decoder_) StartDecoding(/*whole=*/true);
    if (read_.problem == WordFileProblem::None) {
        decoded_.clear();
        if (!decoder_->Finish(decoded_)) Refuse(WordFileProblem::NotUtf8);
    }
    if (read_.problem == WordFileProblem::None) {
        Split(decoded_);
        if (layout_ == Layout::Undecided) {  // one line, no newline after it
            layout_ = Layout::Plain;
            const std::string held = std::move(firstLine_);
            SplitPlain(held);
        }
        // The last entry may have no separator after it. This can still refuse the file, so the
        // problem is checked once more below.
        EndEntry();
    }
    WordFileRead r = std::move(read_);
    if (r.problem != WordFileProblem::None) return r;
    r.language = language_;
    // Repeats weigh in: "cat cat cat кот пёс" counts 3 English to 2 Russian, so the list is
    // English with one word, two duplicates and two rejected entries. A tie, also at zero each,
    // takes the fallback.
    if (r.language.empty())
        r.language = russian_ > english_   ? Language::Russian().stored()
                     : english_ > russian_ ? Language::English().stored()
                                           : fallbackLanguage_;
    const Language language(r.language);
    // For an unknown language the wanted kind is None, and the loop below then rejects every
    // entry, since it tests for None separately.
    const Entry::Kind wanted = !language.IsKnown()    ? Entry::Kind::None
                               : language.IsRussian() ? Entry::Kind::Russian
                                                      : Entry::Kind::English;
    for (Entry& e : entries_) {
        // Tested before duplicates, so a repeated word of the other language is reported each time
        // it occurs.
        if (e.kind == Entry::Kind::None || e.kind != wanted)
            r.rejected.push_back({e.line, std::move(e.written)});
        else if (e.duplicate)
            ++r.duplicates;
        else
            r.words.push_back(std::move(e.folded));
    }
    entries_.clear();
    // Set after r.language, which Refusal reads to choose between the Russian and English
    // sentence.
    if (r.words.empty()) r.problem = WordFileProblem::NoWords;
    return r;
}

WordFileRead ReadWordFile(const std::string& bytes, const std::string& language,
                          const std::string& fallbackLanguage) {
    WordFileReader reader(language, fallbackLanguage);
    // The return value can be ignored: a refusal is remembered in the reader and Finish returns
    // it.
    reader.Feed(bytes);
    return reader.Finish();
}

namespace {
// How to turn a file of `encoding` into UTF-8, for the refusal.
std::string ConvertHint(TextEncoding likely, bool ru) {
    // NameOf gives an empty text for Unknown, which would leave iconv's -f without a value; the
    // dots mark a place for the player to fill in.
    const std::string from = likely == TextEncoding::Unknown ? "..." : NameOf(likely);
    return texts::Get(TextId::SaveAsUtf8, ru, {"iconv -f " + from + " -t UTF-8 old.txt > new.txt"});
}

std::string NotText(const WordFileRead& read, bool ru) {
    // Unknown also when the guess was sure but the decoder later met malformed input:
    // likelyEncoding is set only for an unsure guess.
    const TextEncoding likely = read.likelyEncoding;
    std::string out;
    if (likely == TextEncoding::Utf16Le || likely == TextEncoding::Utf16Be)
        out = texts::Get(TextId::FileLooksUtf16, ru);
    else if (likely != TextEncoding::Unknown)
        out = texts::Get(TextId::FileMayBeEncoding, ru, {NameOf(likely)});
    else
        out = texts::Get(TextId::FileNotUtf8, ru);
    return out + ConvertHint(likely, ru);
}

// WordFileReader itself sets only TooBig, TooManyWords, NotUtf8 and NoWords.
std::string Refusal(const WordFileRead& read, bool ru) {
    switch (read.problem) {
        case WordFileProblem::TooBig:
            return std::string(texts::Get(TextId::FileTooBig, ru));
        case WordFileProblem::TooManyWords:
            return std::string(texts::Get(TextId::FileTooManyWords, ru));
        case WordFileProblem::NotUtf8:
            return NotText(read, ru);
        case WordFileProblem::NoWords:
            return std::string(texts::Get(Language(read.language).IsRussian()
                                              ? TextId::FileNoRussianWords
                                              : TextId::FileNoEnglishWords,
                                          ru));
        case WordFileProblem::CannotRead:
            return std::string(texts::Get(TextId::FileCannotBeRead, ru));
        case WordFileProblem::BadName:
            return std::string(texts::Get(TextId::ListBadName, ru));
        case WordFileProblem::NameTaken:
            return std::string(texts::Get(TextId::ListNameTaken, ru));
        case WordFileProblem::NoDataFolder:
            return std::string(texts::Get(TextId::NoDataFolder, ru));
        case WordFileProblem::CannotWrite:
            return std::string(texts::Get(TextId::ListNotWritten, ru));
        case WordFileProblem::None:
            break;
    }
    return "";
}

// Long entries are cut for the message.
std::string Shown(const std::string& entry) {
    // Steps by whole code points, so the cut never falls inside a letter. With 31 letters kept,
    // end stops after the 30th and the ellipsis is added.
    std::size_t end = 0;
    for (std::size_t k = 0; k < kShownLetters && end < entry.size(); ++k)
        end = platform::utf8::NextCodePoint(entry, end);
    if (end >= entry.size()) return entry;
    return entry.substr(0, end) + "…";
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
    if (read.encoding != TextEncoding::Utf8)
        out += texts::Get(TextId::ImportedReadAs, ru, {NameOf(read.encoding)});
    if (read.hunspell) out += texts::Get(TextId::ImportedHunspell, ru);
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
        // With 13 rejected entries, ten are listed and this line reports the other 3.
        if (read.rejected.size() > kRejectedShown) {
            out += texts::Get(TextId::NotTakenMore, ru,
                              {std::to_string(read.rejected.size() - kRejectedShown)});
        }
    }
    return out;
}
