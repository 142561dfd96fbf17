// Turns SDL's key-down and text-input events into the engine's key presses. The typed
// letter comes from text input (UTF-8, so any system layout and Cyrillic work), folded to
// lower case; the key's position comes from its scancode, named by what a US layout
// prints there ("r" for the key that types "к" on a Russian layout, "[" for "х"). A key
// press and its text arrive as two events; they are joined into one KeyPress.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.hpp"

namespace platform::sdl {

class KeyTranslator {
public:
    /// A key went down. `shortcut`: Ctrl, Alt or GUI is held (not typing). `repeat`: the
    /// key is held down (its repeated text is dropped: one press, one shell).
    void KeyDown(int scancode, bool shortcut, bool repeat);
    /// Text typed (one or more characters).
    void Text(std::string_view utf8);
    /// A key press that is not typing (Escape, focus lost), kept in order with the letters.
    void Special(KeyPress key);
    /// Ends a batch of events: a key that produced no text is passed on by position alone.
    void Flush();
    /// The key presses made so far (and forgets them).
    std::vector<KeyPress> Take();

    /// The US-layout character at the key position, or "" for keys that type no letter.
    static std::string PositionOf(int scancode);
    /// Lower case of Latin and Cyrillic letters; other characters unchanged.
    static std::string ToLower(std::string_view utf8);

private:
    std::string pendingPosition_;
    bool pending_ = false;
    bool dropText_ = false;
    std::vector<KeyPress> out_;
};

}  // namespace platform::sdl
