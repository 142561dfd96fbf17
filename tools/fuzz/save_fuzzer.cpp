// libFuzzer target for the save loader: any stored text must load without crashing, and
// whatever record it yields must be written and read back unchanged with nothing mended (no
// value, no missing key, no strange key).
// Build with clang: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON, then run
// build/keystrike_save_fuzzer -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "state/save_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SaveReadResult first = ReadSaveRecord(text);
    if (first.outcome != SaveReadResult::Outcome::Record) return 0;
    const SaveReadResult again = ReadSaveRecord(SaveRecordToJson(first.record));
    if (again.outcome != SaveReadResult::Outcome::Record || again.Mended() ||
        !(again.record == first.record))
        std::abort();
    return 0;
}
