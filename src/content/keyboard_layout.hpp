// The battle's on-screen keyboards: the Russian ЙЦУКЕН layout and the English QWERTY
// layout. Every key is a button bound to its letter and to the US-layout letter at the
// same key position, so a player whose system layout differs still types the right
// letter. The settings screen builds the same keyboards for its preview.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"

enum class KeyboardLayout { Russian, English };

struct KeyDef {
    std::string letter;    ///< what the key types
    std::string position;  ///< the US-layout character at the same key position
};

/// The rows of a layout, top row first.
const std::vector<std::vector<KeyDef>>& KeyboardRows(KeyboardLayout layout);

/// Builds the layout as an element filling `parent`, named "KeyboardRus" or "KeyboardEng".
/// Each key is named "Key_<letter>" and calls `onKey` with its letter.
platform::GameObject& BuildKeyboard(platform::GameObject& parent, KeyboardLayout layout,
                                    std::function<void(const std::string&)> onKey);
