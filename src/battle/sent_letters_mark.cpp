/*
 * Each late frame sizes the bar as letters in flight times the plate's width per letter, so 3
 * letters at 20 pixels make it 60 wide, and hides it through zero alpha when none fly.
 */
#include "battle/sent_letters_mark.hpp"

#include "battle/letters_to_fire.hpp"
#include "battle/word_plate.hpp"
#include "battle/wordship.hpp"
#include "platform/engine.hpp"

using namespace platform;

void SentLettersMark::OnLateFrame() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    auto* image = gameObject().GetComponent<Image>();
    const Wordship* s = ship.get();
    const WordPlate* p = plate.get();
    if (!rt || !image || !s || !p) return;
    const std::size_t sent = s->word.empty() ? 0 : LettersOnTheirWay(engine(), *s);
    rt->size.x = static_cast<float>(sent) * p->pixelsPerLetter;
    rt->offset.x = p->padding / 2;
    image->color.a = sent > 0 ? 1.0f : 0.0f;
}
