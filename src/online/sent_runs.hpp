// What became of the runs the service has taken: the ids of those it has not verified yet
// (their state is asked for until it is known) and the reasons of the latest refused ones,
// in `<folder>/runs.json`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

struct SentRuns {
    static constexpr std::size_t kPendingKept = 200;
    static constexpr std::size_t kRejectedKept = 5;
    std::vector<std::string> pending;   ///< run ids, oldest first
    std::vector<std::string> rejected;  ///< reasons, oldest first

    /// Adds a pending id once; the oldest past kPendingKept go.
    void AddPending(const std::string& runId);
    void AddRejected(const std::string& reason);
    void Forget(const std::string& runId);
};

std::string EncodeSentRuns(const SentRuns& runs);
/// Nothing unless the text is a whole record (ids of 32 hex digits, reasons as text).
std::optional<SentRuns> ParseSentRuns(std::string_view text);

}  // namespace online
