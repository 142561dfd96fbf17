// libFuzzer target for what keystrike-server reads from a request: on any bytes, the run
// submission, name and board-key readers either refuse with a status and a sentence or give
// values that hold their own rules (a board key spells itself, base64 has one spelling, an
// accepted submission's replay agrees with its board and claim).
// Build: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON -DKEYSTRIKE_SANITIZE=ON, then
// run build/keystrike_server_request_fuzzer -max_total_time=60 corpus
// tools/fuzz/corpus/server_request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crypto.hpp"
#include "request.hpp"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    server::Submission s;
    if (auto refusal = server::ParseSubmission(bytes, s)) {
        Check(refusal->status == 400 || refusal->status == 413);
        Check(!refusal->message.empty());
    } else {
        Check(s.replayBytes.size() <= server::kMaxReplay);
        Check(s.claimedWave == s.replay.outcome.waves);
        Check(server::BoardOf(s.replay)->Text() == s.board.Text());
    }
    std::string name;
    if (!server::ParseName(bytes, true, name)) Check(server::IsValidPlayerName(name));
    if (const auto key = server::ParseBoardKey(bytes)) Check(key->Text() == bytes);
    if (const auto decoded = server::Base64Decode(bytes))
        Check(server::Base64Encode(*decoded) == bytes);
    if (const auto token = server::BearerToken(bytes)) Check(token->size() == 64);
    return 0;
}
