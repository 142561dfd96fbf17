// libFuzzer target for reading a player's word file: any bytes, in any encoding the reader
// tells apart, must be read without crashing, and every word kept must be a word the rules
// accept (1 to 24 lower-case letters of the list's language), each once; the same bytes fed
// in two pieces, cut anywhere, must read the same; the message about the import must be
// valid UTF-8.
// Build with clang: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON, then run
// build/keystrike_word_import_fuzzer -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "words/letters.hpp"
#include "words/utf8.hpp"
#include "words/word_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const WordFileRead read = ReadWordFile(bytes, "", "rus");
    std::set<std::string> seen;
    for (const std::string& word : read.words) {
        const auto letters = SplitCodePoints(word);
        if (letters.empty() || letters.size() > kMaxWordLetters || !seen.insert(word).second)
            std::abort();
        for (const std::string& letter : letters)
            if (!IsLetterOf(letter, read.language)) std::abort();
    }
    if ((read.problem == WordFileProblem::None) == read.words.empty()) std::abort();
    if (!IsValidUtf8(DescribeWordFileRead(read, "list", true)) ||
        !IsValidUtf8(DescribeWordFileRead(read, "list", false)))
        std::abort();
    for (const RejectedEntry& r : read.rejected)
        if (!IsValidUtf8(r.entry)) std::abort();

    // Cut where the first byte says (a character or the first line split in two).
    const std::size_t cut = size == 0 ? 0 : data[0] % size;
    WordFileReader pieces("", "rus");
    pieces.Feed(std::string_view(bytes).substr(0, cut));
    pieces.Feed(std::string_view(bytes).substr(cut));
    const WordFileRead again = pieces.Finish();
    if (again.problem != read.problem || again.words != read.words ||
        again.rejected != read.rejected || again.encoding != read.encoding ||
        again.hunspell != read.hunspell)
        std::abort();
    return 0;
}
