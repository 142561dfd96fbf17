// What a request says, read strictly: a board's key, a player's name, a bearer token, an
// idempotency key and the bodies of sign-up, rename and run submission. Anything else is
// refused with the HTTP status and a sentence; nothing here touches the database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/board_key.hpp"
#include "state/replay.hpp"

namespace server {

inline constexpr std::size_t kMaxBody = 72 * 1024;
inline constexpr std::size_t kMaxReplay = 48 * 1024;
inline constexpr std::size_t kMaxName = 24;
inline constexpr std::size_t kMaxPage = 50;

struct Refusal {
    int status = 400;
    std::string code;  ///< a short word for programs: "malformed", "too_large", …
    std::string message;
};

// Board keys are the game's own (state/board_key.hpp).
using boards::BoardKey;
using boards::BoardOf;
using boards::ParseBoardKey;

/// 1 to 24 ASCII letters, digits, '_' or '-': nothing a page, a terminal or a query could
/// take for anything but a name.
bool IsValidPlayerName(std::string_view name);
/// "Bearer <64 hex digits>"; the token, or nullopt.
std::optional<std::string> BearerToken(std::string_view header);
/// 1 to 64 letters, digits, '_' or '-'.
bool IsValidIdempotencyKey(std::string_view key);
/// A run or player id: 32 lowercase hex digits.
bool IsValidId(std::string_view id);

/// {"name": "…"}; the name is optional on sign-up ("Player").
std::optional<Refusal> ParseName(std::string_view body, bool required, std::string& name);

struct Submission {
    BoardKey board;
    std::int64_t claimedWave = 0;
    bool claimedPractice = false;
    std::string replayBytes;
    replay::Replay replay;
};
/// {"board": "level1-eng-0", "claimed": {"wave": 3, "practice": false}, "replay": "<base64>"}
/// with a replay that decodes and agrees with the board and the claim.
std::optional<Refusal> ParseSubmission(std::string_view body, Submission& out);

}  // namespace server
