// A word's letters, walked with the platform's UTF-8 helper.
#include "words/utf8.hpp"

#include "platform/utf8.hpp"

using platform::utf8::NextCodePoint;

std::size_t CodePointCount(const std::string& utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i = NextCodePoint(utf8, i)) ++count;
    return count;
}

// The start moves letter by letter, since bytes and letters differ: for "корабль" and `n` = 2, `i`
// stops at byte 4 and "рабль" is left. The size test ends the walk early when `n` exceeds the
// letters.
std::string DropCodePoints(const std::string& utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) i = NextCodePoint(utf8, i);
    return utf8.substr(i);
}

std::string FirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) return {};
    return utf8.substr(0, NextCodePoint(utf8, 0));
}

bool IsValidUtf8(const std::string& text) { return platform::utf8::IsValid(text); }
