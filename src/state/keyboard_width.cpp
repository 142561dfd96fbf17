/*
 * Sets and reads a board's width as a share of kFullWidth; a board without a RectTransform is left
 * alone and reads as 1.
 */
#include "state/keyboard_width.hpp"

#include "platform/ui.hpp"

using namespace platform;

namespace keyboard_width {

void Apply(GameObject& board, float scale) {
    if (auto* rt = board.GetComponent<RectTransform>()) rt->size.x = kFullWidth * scale;
}

float Of(const GameObject& board) {
    const auto* rt = board.GetComponent<RectTransform>();
    return rt ? rt->size.x / kFullWidth : 1;
}

}  // namespace keyboard_width
