// Tokens and hashes: 256 random bits from the operating system, SHA-256, hex and base64.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base64.hpp"

namespace server {

/// `bytes` random bytes from getrandom(2), as lowercase hex.
std::string RandomHex(std::size_t bytes);
std::string Sha256Hex(std::string_view data);
/// Replays travel in base64, spelt one way only (the game's own, shared with its outbox).
using platform::Base64Decode;
using platform::Base64Encode;

}  // namespace server
