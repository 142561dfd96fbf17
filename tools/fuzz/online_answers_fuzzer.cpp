// libFuzzer target for what the game reads from the online boards' service and from its own
// online files: on any bytes, the readers of a sign-up, a run's state, a board's page, an
// outbox entry, the account and the runs sent either refuse or give values that hold their
// rules (ids and tokens in hex, names the service allows, an entry that is written back the
// same, base64 with one spelling).
// Build: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON -DKEYSTRIKE_SANITIZE=ON, then
// run build/keystrike_online_answers_fuzzer -max_total_time=60 tools/fuzz/corpus/online_answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/account.hpp"
#include "online/answers.hpp"
#include "online/outbox.hpp"
#include "online/sent_runs.hpp"
#include "online/server_address.hpp"
#include "platform/base64.hpp"
#include "state/board_key.hpp"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto a = online::ParseSignUp(bytes))
        Check(online::IsServiceId(a->playerId) && online::IsToken(a->token));
    if (const auto r = online::ParseRun(bytes)) {
        Check(online::IsServiceId(r->runId));
        Check(r->reason.size() <= 4 * online::kMaxReason);
    }
    if (const auto b = online::ParseBoard(bytes)) {
        Check(b->entries.size() <= 50);
        for (const auto& row : b->entries)
            Check(row.rank >= 1 && !row.name.empty() && row.name.size() <= 24);
    }
    if (const auto e = online::ParseEntry(bytes)) {
        Check(boards::ParseBoardKey(e->run.board).has_value());
        const auto again = online::ParseEntry(online::EncodeEntry(*e));
        Check(again && again->key == e->key && again->run.replay == e->run.replay &&
              again->run.wave == e->run.wave);
    }
    if (const auto a = online::ParseAccount(bytes)) {
        const auto again = online::ParseAccount(online::EncodeAccount(*a));
        Check(again && again->token == a->token && again->playerId == a->playerId);
    }
    if (const auto s = online::ParseSentRuns(bytes)) {
        Check(s->rejected.size() <= online::SentRuns::kRejectedKept);
        Check(online::ParseSentRuns(online::EncodeSentRuns(*s)).has_value());
    }
    if (const auto decoded = platform::Base64Decode(bytes))
        Check(platform::Base64Encode(*decoded) == bytes);
    std::string problem;
    if (const auto address = online::ParseServerAddress(bytes, problem))
        Check(address->starts_with("http://") || address->starts_with("https://"));
    else
        Check(!problem.empty());
    return 0;
}
