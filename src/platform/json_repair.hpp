// Mends a stored JSON text so that one bad value costs that value only. The JSON parser
// refuses a whole text for one number too large for a double (1e400) or one invalid UTF-8
// byte in a string; both are written by hand or by a failing disk, never by the game.
#pragma once

#include <string>

namespace platform {

/// `text` with every invalid UTF-8 sequence replaced by U+FFFD and every number that does
/// not fit a double replaced by `null`, so that a reader can refuse just those values.
/// Everything else is left byte for byte.
std::string RepairStoredJson(const std::string& text);

/// The replacement character, as it appears in a repaired text.
inline constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace platform
