// Walking UTF-8 texts one code point at a time: the one decoder, encoder and checker of the
// game, shared by the key translator (typed text), the word rules (letters of words) and
// the repair of stored JSON (bad sequences replaced).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

/// True for a continuation byte (10xxxxxx).
inline bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// Byte index just past the code point that starts at `i` (i < size): the byte at `i` and
/// the continuation bytes after it. A stray continuation byte is a code point of its own.
std::size_t NextCodePoint(std::string_view text, std::size_t i);

/// Decodes the code point at `text[i]` (i < size) and advances `i` past it. A sequence cut
/// short by the end of the text comes out as its lead byte alone.
char32_t Decode(std::string_view text, std::size_t& i);

/// Appends `cp` encoded as UTF-8.
void Append(char32_t cp, std::string& out);

/// The length of the well-formed sequence that starts at `text[i]` (i < size), or 0 when
/// the bytes there are not one (overlong forms, surrogates, code points above U+10FFFF, a
/// sequence cut short by the end of the text).
std::size_t ValidLength(std::string_view text, std::size_t i);

/// True for well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValid(std::string_view text);

}  // namespace platform::utf8
