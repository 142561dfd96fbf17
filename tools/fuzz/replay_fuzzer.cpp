// libFuzzer target for the replay parser: on any bytes, decoding either refuses with a
// sentence or gives a replay that encodes back to exactly those bytes (the format has one
// spelling of each replay), and a decoded replay's events never run past its length.
// Build: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON -DKEYSTRIKE_SANITIZE=ON, then
// run build/keystrike_replay_fuzzer -max_total_time=60 corpus tools/fuzz/corpus/replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "state/replay.hpp"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    replay::Replay r;
    std::string error;
    if (!replay::Decode(bytes, r, error)) {
        Check(!error.empty());
        return 0;
    }
    Check(error.empty());
    for (const replay::Event& e : r.events) Check(e.step <= r.outcome.steps);
    Check(replay::Encode(r) == bytes);
    return 0;
}
