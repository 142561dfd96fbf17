/*
 * Cuts UTF-8 text into code points, folds case and tests letters for the two alphabets without
 * using the locale. The letter tests accept lower case only, so text in mixed case has to go
 * through FoldToLower first.
 */
#include "words/letters.hpp"

#include "platform/utf8.hpp"

std::vector<std::string> SplitCodePoints(const std::string& utf8) {
    std::vector<std::string> out;
    // The loop relies on NextCodePoint giving an offset beyond i; each piece is copied out by its
    // byte range.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t next = platform::utf8::NextCodePoint(utf8, i);
        out.emplace_back(utf8, i, next - i);
        i = next;
    }
    return out;
}

namespace {
// Two-byte Cyrillic: U+0400–U+047F is 0xD0 0x80 – 0xD1 0xBF; anything else is 0.
unsigned Cyrillic(std::string_view cp) {
    // The size test comes first, so cp[0] is never read from an empty text.
    if (cp.size() != 2) return 0;
    const auto b0 = static_cast<unsigned char>(cp[0]);
    if (b0 != 0xD0 && b0 != 0xD1) return 0;
    std::size_t i = 0;
    return static_cast<unsigned>(platform::utf8::Decode(cp, i));
}
constexpr unsigned kBigA = 0x410, kBigYa = 0x42F, kSmallA = 0x430, kSmallYa = 0x44F;
constexpr unsigned kBigYo = 0x401, kSmallYo = 0x451;
}  // namespace

// Capitals А to Я lie 0x20 below their small letters: Б, 0x411, becomes 0x431. Ё, 0x401, goes to
// 0x451, a gap of 0x50, and so has a branch of its own. Other code points are copied byte for
// byte.
std::string FoldToLower(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t next = platform::utf8::NextCodePoint(utf8, i);
        const std::string_view cp = std::string_view(utf8).substr(i, next - i);
        i = next;
        if (cp.size() == 1 && cp[0] >= 'A' && cp[0] <= 'Z') {
            out += static_cast<char>(cp[0] - 'A' + 'a');
            continue;
        }
        const unsigned c = Cyrillic(cp);
        if (c >= kBigA && c <= kBigYa)
            platform::utf8::Append(static_cast<char32_t>(c + (kSmallA - kBigA)), out);
        else if (c == kBigYo)
            platform::utf8::Append(static_cast<char32_t>(kSmallYo), out);
        else
            out += cp;
    }
    return out;
}

bool IsLetterOf(std::string_view letter, const Language& language) {
    switch (language.kind()) {
        case Language::Kind::English:
            return letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z';
        case Language::Kind::Russian: {
            const unsigned c = Cyrillic(letter);
            // ё lies just outside the run а to я, so the range test alone would miss it.
            return (c >= kSmallA && c <= kSmallYa) || c == kSmallYo;
        }
        case Language::Kind::Unknown:
            break;
    }
    return false;
}

bool IsGameLetter(const std::string& letter) {
    return IsLetterOf(letter, Language::Russian()) || IsLetterOf(letter, Language::English());
}
