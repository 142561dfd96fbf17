// libFuzzer target for the player's stored word lists (`<data>/words/*.json`): any stored
// text must be read without an exception or a crash, and a list it yields must hold a valid
// name, a known language and only words of it, and come back the same from its own JSON.
// Build with clang: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON, then run
// build/keystrike_player_word_list_fuzzer -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "state/language.hpp"
#include "words/player_word_lists.hpp"
#include "words/word_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto list = player_word_lists::ParseList("list-00000000", text);
    if (!list) return 0;
    const Language language(list->language);
    if (!language.IsKnown() || !player_word_lists::IsValidName(list->name) || list->words.empty())
        std::abort();
    for (const std::string& word : list->words)
        if (!IsWordOf(word, language)) std::abort();
    const nlohmann::json j = {
        {"version", 1}, {"name", list->name}, {"language", list->language}, {"words", list->words}};
    const auto again = player_word_lists::ParseList(list->id, j.dump());
    if (!again || again->name != list->name || again->words != list->words) std::abort();
    return 0;
}
