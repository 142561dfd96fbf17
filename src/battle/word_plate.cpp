/*
 * Fits the plate to its word late in each frame and tints it after a miss.
 */
#include "battle/word_plate.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "words/utf8.hpp"

using namespace platform;

void WordPlate::OnLateFrame() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    auto* image = gameObject().GetComponent<Image>();
    const Label* word = label.get();
    if (!rt || !word) return;
    const auto letters = static_cast<float>(CodePointCount(word->text));
    rt->size.x = WidthFor(static_cast<std::size_t>(letters));
    if (!image) return;
    // Taken once, before this method first writes the colour, so a flash never becomes the base.
    if (!colourKnown_) {
        colour_ = image->color;
        colourKnown_ = true;
    }
    Color c = colour_;
    if (missLeft_ > 0) {
        // With 0.1 s of 0.4 s left, k is 0.25: a quarter of the way to missColor.
        const float k = missLeft_ / kMissSeconds;  // all red at the miss, then fading
        c.r += (missColor.r - c.r) * k;
        c.g += (missColor.g - c.g) * k;
        c.b += (missColor.b - c.b) * k;
        missLeft_ = std::max(0.0f, missLeft_ - engine().time().deltaTime);
    }
    c.a = letters > 0 ? alpha : 0;
    image->color = c;
}
