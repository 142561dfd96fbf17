// The service's answers, read strictly: a sign-up, a run's state, a board's page, an error.
// Anything out of shape is nothing (the caller treats it as no answer); names and reasons
// the screen shows are checked or made printable here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.hpp"

namespace online {

/// 32 lowercase hex digits: a player's or a run's id.
bool IsServiceId(std::string_view id);
/// 64 lowercase hex digits: a device token.
bool IsToken(std::string_view token);

struct SignUpAnswer {
    std::string playerId;
    std::string token;
};
std::optional<SignUpAnswer> ParseSignUp(std::string_view body);

struct RunAnswer {
    enum class Status { Pending, Verified, Rejected };
    std::string runId;
    Status status = Status::Pending;
    std::string reason;  ///< for Rejected: printable, at most kMaxReason letters
};
std::optional<RunAnswer> ParseRun(std::string_view body);

struct BoardAnswer {
    std::vector<platform::BoardRow> entries;  ///< the rows, rows marked "me" with `me`
    std::optional<platform::BoardRow> me;     ///< from a "…/me" answer: the player's own row
    std::int64_t resetsAt = 0;                ///< 0: no reset (all time)
};
std::optional<BoardAnswer> ParseBoard(std::string_view body);

/// The sentence of an error answer ({"error", "message"}), printable and cut short; the
/// status alone when there is none.
std::string RefusalOf(int status, std::string_view body);

/// Seconds since 1970 of "YYYY-MM-DDThh:mm:ssZ".
std::optional<std::int64_t> ParseUtc(std::string_view text);

inline constexpr std::size_t kMaxReason = 160;

}  // namespace online
