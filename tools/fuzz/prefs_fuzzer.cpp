// libFuzzer target for the readers of the stored settings (the chosen word list, the
// practice switch, the typing statistics, the save record) and of the player's word-list
// files: any stored text must be read without an exception or a crash, and a value read
// whole must be written and read back the same.
// Build with clang: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON, then run
// build/keystrike_prefs_fuzzer -max_total_time=60.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "coach/practice_setting.hpp"
#include "coach/typing_stats_json.hpp"
#include "coach/typing_stats_store.hpp"
#include "platform/stored_record.hpp"
#include "state/arg.hpp"
#include "words/chosen_word_list.hpp"
#include "words/player_word_lists.hpp"

namespace {

// Reads `text` with `format`'s codec (an exception ends the run as a crash); a value read
// whole must survive a write and a second read unchanged.
template <class T>
void Check(const platform::RecordFormat<T>& format, const std::string& text) {
    if (text.empty()) return;  // the record never hands its codec an empty text
    const platform::RecordReading<T> first = format.read(text, format.version);
    if (!first.value || !first.problem.empty()) return;
    const platform::RecordReading<T> again =
        format.read(format.write(*first.value, format.version), format.version);
    if (!again.value || !again.problem.empty()) std::abort();
    if constexpr (std::equality_comparable<T>) {
        if (!(*again.value == *first.value)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(ChosenWordList::kFormat, text);
    Check(PracticeSetting::kFormat, text);
    Check(TypingStatsStore::kFormat, text);
    Check(Arg::kSaveFormat, text);
    (void)player_word_lists::ParseList("fuzz", text);
    return 0;
}
