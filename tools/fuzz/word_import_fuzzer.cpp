// libFuzzer target for reading a player's word file: any bytes must be read without
// crashing, and every word kept must be a word the rules accept (1 to 24 lower-case letters
// of the list's language), each once; the message about the import must be valid UTF-8.
// Build with clang: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON, then run
// build/keystrike_word_import_fuzzer -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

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
    return 0;
}
