// Base64 (RFC 4648, with padding), as the service takes a replay in a run's body and the
// outbox keeps it in its files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

std::string Base64Encode(std::string_view bytes);
/// Nothing for any text that is not canonical padded base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace online
