#include "platform/sdl/key_translator.hpp"

#include <SDL.h>

namespace platform::sdl {
namespace {

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes come out as themselves.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (i + extra >= s.size()) {  // truncated sequence
        ++i;
        return b;
    }
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += 1 + extra;
    return cp;
}

void Encode(char32_t cp, std::string& out) {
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
    for (std::size_t i = 0; i < utf8.size();) Encode(Lower(Decode(utf8, i)), out);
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
        Encode(Lower(Decode(utf8, i)), letter);
        KeyPress k;
        k.kind = KeyPress::Kind::Text;
        k.text = std::move(letter);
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
    Flush();
    out_.push_back(std::move(key));
}

std::vector<KeyPress> KeyTranslator::Take() {
    std::vector<KeyPress> out = std::move(out_);
    out_.clear();
    return out;
}

}  // namespace platform::sdl
