/*
 * Pairs key presses with the text they type: KeyDown parks a position, the next Text attaches it
 * to its first character, and Flush sends a position still waiting out alone. Finished presses
 * queue in order until Take. Take does not flush, so a batch needs Flush first for its last
 * unpaired key to be included.
 */
#include "platform/sdl/key_translator.hpp"

#include <SDL.h>

#include "platform/utf8.hpp"

namespace platform::sdl {
namespace {

using utf8::Append;
using utf8::Decode;

// Each range has a fixed offset to its lower case: Ё is U+0401, and adding 0x50 gives U+0451, ё.
char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ, Ё among them
    return c;
}

}  // namespace

std::string KeyTranslator::ToLower(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) Append(Lower(Decode(utf8, i)), out);
    return out;
}

std::string KeyTranslator::PositionOf(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return std::string(1, static_cast<char>('a' + (scancode - SDL_SCANCODE_A)));
    switch (scancode) {
        case SDL_SCANCODE_LEFTBRACKET:
            return "[";
        case SDL_SCANCODE_RIGHTBRACKET:
            return "]";
        case SDL_SCANCODE_SEMICOLON:
            return ";";
        case SDL_SCANCODE_APOSTROPHE:
            return "'";
        case SDL_SCANCODE_COMMA:
            return ",";
        case SDL_SCANCODE_PERIOD:
            return ".";
        case SDL_SCANCODE_GRAVE:
            return "`";
        case SDL_SCANCODE_SLASH:
            return "/";
        default:
            return "";
    }
}

void KeyTranslator::KeyDown(int scancode, bool shortcut, bool repeat) {
    if (shortcut) return;
    if (repeat) {
        dropText_ = true;
        return;
    }
    std::string position = PositionOf(scancode);
    if (position.empty()) return;
    // Only one press can wait. An earlier one still without text goes out first by position, and a
    // leftover drop mark is cleared so it cannot swallow this key's text.
    Flush();
    pending_ = true;
    pendingPosition_ = std::move(position);
}

void KeyTranslator::Text(std::string_view utf8) {
    if (dropText_) {
        dropText_ = false;
        return;
    }
    bool first = true;
    for (std::size_t i = 0; i < utf8.size();) {
        std::string letter;
        Append(Lower(Decode(utf8, i)), letter);
        KeyPress k;
        k.kind = KeyPress::Kind::Text;
        k.text = std::move(letter);
        // With "r" waiting, the text "кл" becomes к at position "r" and л with no position.
        if (first && pending_) k.position = pendingPosition_;
        first = false;
        out_.push_back(std::move(k));
    }
    pending_ = false;
    pendingPosition_.clear();
}

void KeyTranslator::Flush() {
    if (pending_) {
        KeyPress k;
        k.kind = KeyPress::Kind::Text;
        k.position = pendingPosition_;
        out_.push_back(std::move(k));
    }
    pending_ = false;
    pendingPosition_.clear();
    dropText_ = false;
}

void KeyTranslator::Special(KeyPress key) {
    // A waiting letter was pressed before this key, so it must enter the queue first.
    Flush();
    out_.push_back(std::move(key));
}

std::vector<KeyPress> KeyTranslator::Take() {
    std::vector<KeyPress> out = std::move(out_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    out_.clear();
    return out;
}

}  // namespace platform::sdl
