// The mark under a ship's word for the letters already on their way to it: a bright bar
// under as many letters from the word's start as shells carry to it, so the player sees
// what is typed and what is left. It sits on a child of the word's plate.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"

class Wordship;
class WordPlate;

class SentLettersMark : public platform::Component {
public:
    platform::Ref<Wordship> ship;
    platform::Ref<WordPlate> plate;  ///< its letters' widths

    void OnLateFrame() override;
};
