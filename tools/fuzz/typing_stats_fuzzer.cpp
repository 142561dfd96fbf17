// libFuzzer target for the typing statistics reader: any stored text must be read without
// an exception or a crash, and the statistics it yields, written and read back, must come
// back the same with nothing to mend.
// Build with clang: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON, then run
// build/keystrike_typing_stats_fuzzer -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "coach/typing_stats_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TypingStatsRead first = ReadTypingStats(text);
    std::string problem;
    const auto whole = TypingStatsFromJson(text, problem);
    if (whole.has_value() != (first.stats && first.mended.empty())) std::abort();
    if (!first.stats) return 0;
    const TypingStatsRead again = ReadTypingStats(TypingStatsToJson(*first.stats));
    if (!again.stats || !again.mended.empty() || !(*again.stats == *first.stats)) std::abort();
    return 0;
}
