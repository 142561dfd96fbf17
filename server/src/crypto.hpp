// Tokens and hashes: 256 random bits from the operating system, SHA-256, hex and base64.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// `bytes` random bytes from getrandom(2), as lowercase hex.
std::string RandomHex(std::size_t bytes);
std::string Sha256Hex(std::string_view data);
/// Strict base64 (RFC 4648, with padding, no whitespace); nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);
std::string Base64Encode(std::string_view bytes);

}  // namespace server
