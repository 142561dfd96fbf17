/*
 * Steps through, decodes, encodes and checks UTF-8 held in plain byte strings, with no state kept
 * between calls. Decode takes the bytes as they come, without testing that they are well formed.
 * That test is ValidLength's, which IsValid repeats from one sequence to the next until the text
 * ends or one fails.
 */
#include "platform/utf8.hpp"

namespace platform::utf8 {

std::size_t NextCodePoint(std::string_view text, std::size_t i) {
    ++i;
    while (i < text.size() && IsContinuation(text[i])) ++i;
    return i;
}

char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // Cannot hold when extra is 0, as i < size; for longer sequences it keeps the loop below from
    // reading past the end.
    if (i + extra >= s.size()) {  // truncated sequence
        ++i;
        return b;
    }
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // Each continuation byte adds six bits: D0 BA starts as 0x10, then (0x10 << 6) | 0x3A gives
    // 0x43A, the letter к.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += 1 + extra;
    return cp;
}

void Append(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t ValidLength(std::string_view text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t length;
    // The bounds of the second byte rule out overlong forms, surrogates and code points
    // above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms: C1 81 would spell 0x41,
    // plain ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before b(1) is read. The subtraction cannot wrap, since i < size.
    if (text.size() - i < length) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(static_cast<char>(b(k)))) return 0;
    }
    return length;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = ValidLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace platform::utf8
