/*
 * Keeps two bounded lists about runs the service has taken and turns them to and from JSON.
 * Parsing refills the lists through the same Add methods as live use, so a loaded record obeys the
 * same limits.
 */
#include "online/sent_runs.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "online/answers.hpp"
#include "platform/visible_text.hpp"

namespace online {

void SentRuns::AddPending(const std::string& runId) {
    // An id already listed keeps its place, so adding it again does not make it newer.
    if (std::find(pending.begin(), pending.end(), runId) != pending.end()) return;
    pending.push_back(runId);
    if (pending.size() > kPendingKept) pending.erase(pending.begin());
}

void SentRuns::AddRejected(const std::string& reason) {
    rejected.push_back(reason);
    // One entry is added at a time, so dropping one is enough: a sixth reason pushes out the
    // first.
    if (rejected.size() > kRejectedKept) rejected.erase(rejected.begin());
}

void SentRuns::Forget(const std::string& runId) { std::erase(pending, runId); }

std::string EncodeSentRuns(const SentRuns& runs) {
    return nlohmann::ordered_json{{"pending", runs.pending}, {"rejected", runs.rejected}}.dump();
}

std::optional<SentRuns> ParseSentRuns(std::string_view text) {
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto pending = j.find("pending");
    const auto rejected = j.find("rejected");
    if (pending == j.end() || rejected == j.end() || !pending->is_array() || !rejected->is_array())
        return std::nullopt;
    SentRuns runs;
    // One bad id refuses the whole record, while repeated ids merge and surplus old ones fall out
    // in AddPending.
    for (const auto& id : *pending) {
        if (!id.is_string() || !IsServiceId(id.get_ref<const std::string&>())) return std::nullopt;
        runs.AddPending(id.get<std::string>());
    }
    for (const auto& reason : *rejected) {
        if (!reason.is_string()) return std::nullopt;
        runs.AddRejected(platform::ShownText(reason.get_ref<const std::string&>(), kMaxReason));
    }
    return runs;
}

}  // namespace online
