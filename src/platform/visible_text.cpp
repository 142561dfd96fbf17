/*
 * Sorts code points into hidden and showable, and builds on that one test both a strict check,
 * which refuses a text at its first fault, and an escaper, which takes any bytes and rewrites the
 * faulty ones. Both step through the text with the utf8 helpers.
 */
#include "platform/visible_text.hpp"

#include <cstdio>

#include "platform/utf8.hpp"

namespace platform {

bool IsHiddenCodePoint(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x34F || c == 0x61C ||
           c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x180E ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

bool IsVisibleText(std::string_view text) {
    if (!utf8::IsValid(text)) return false;
    for (std::size_t i = 0; i < text.size();)
        if (IsHiddenCodePoint(utf8::Decode(text, i))) return false;
    return true;
}

std::string ShownText(std::string_view text, std::size_t maxCodePoints) {
    std::string out;
    std::size_t shown = 0;
    char escape[16];
    for (std::size_t i = 0; i < text.size(); ++shown) {
        // Tested before reading on, so a text of exactly `maxCodePoints` gets no dots; a malformed
        // byte counts as one too.
        if (shown == maxCodePoints) {
            out += "...";
            break;
        }
        const std::size_t length = utf8::ValidLength(text, i);
        if (length == 0) {
            // Without the cast, a negative char would print as FFFFFFxx.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escape;
            ++i;
            continue;
        }
        std::size_t next = i;
        const char32_t cp = utf8::Decode(text, next);
        // Doubled so that a typed \x41 cannot pass for an escape.
        if (cp == '\\') {
            out += "\\\\";
        } else if (IsHiddenCodePoint(cp)) {
            std::snprintf(escape, sizeof escape, cp < 0x100 ? "\\x%02X" : "\\u{%X}",
                          static_cast<unsigned>(cp));
            out += escape;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace platform
