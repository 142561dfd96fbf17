// Text the game did not write, shown back where a person reads it (a terminal, a message
// box, the log): control characters and invisible ones never reach the reader raw, and a
// long text is cut. The same rule refuses names that would look like something else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// True for a code point that shows nothing of its own or changes how the text around it
/// shows: C0 and C1 controls, DEL, the bidirectional controls (LRM, RLM, ALM, the embeddings,
/// overrides and isolates), zero-width spaces and joiners, the soft hyphen, invisible
/// operators, fillers, variation selectors, tags and the byte order mark.
bool IsHiddenCodePoint(char32_t cp);

/// True when `text` is well-formed UTF-8 without any hidden code point.
bool IsVisibleText(std::string_view text);

/// `text` as it may be shown: every hidden code point written as \xNN (below U+0100) or
/// \u{N}, every byte that is not UTF-8 as \xNN, a backslash as "\\"; cut after `maxCodePoints`
/// code points of the original with "..." after it.
std::string ShownText(std::string_view text, std::size_t maxCodePoints = 80);

}  // namespace platform
