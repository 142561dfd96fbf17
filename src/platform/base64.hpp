// Base64 (RFC 4648, with padding, no whitespace), as a run's replay travels in the online
// boards' requests and waits in the game's outbox.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Base64Encode(std::string_view bytes);
/// Nothing for any text that is not canonical padded base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform
