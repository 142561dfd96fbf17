#include "battle/word_plate.hpp"

#include "words/utf8.hpp"

using namespace platform;

void WordPlate::OnLateFrame() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    auto* image = gameObject().GetComponent<Image>();
    const Label* word = label.get();
    if (!rt || !word) return;
    const auto letters = static_cast<float>(CodePointCount(word->text));
    rt->size.x = WidthFor(static_cast<std::size_t>(letters));
    if (image) image->color.a = letters > 0 ? alpha : 0;
}
