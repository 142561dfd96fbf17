// Walking UTF-8 texts one code point at a time.
#include "words/utf8.hpp"

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte index just past the code point that starts at `i` (i < size).
std::size_t NextCodePoint(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

}  // namespace

std::size_t CodePointCount(const std::string& utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i = NextCodePoint(utf8, i)) ++count;
    return count;
}

std::string DropCodePoints(const std::string& utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) i = NextCodePoint(utf8, i);
    return utf8.substr(i);
}

std::string FirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) return {};
    return utf8.substr(0, NextCodePoint(utf8, 0));
}

bool IsValidUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        // The bounds of the second byte rule out overlong forms, surrogates and
        // code points above U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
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
            return false;
        }
        if (n - i < length) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (!IsContinuation(static_cast<char>(p[i + k]))) return false;
        }
        i += length;
    }
    return true;
}
