/*
 * Feeds the base ship's Appear from dictionary 0 and scales its Descend.
 */
#include "battle/char_wordship.hpp"

#include "words/word_storage.hpp"

void CharWordship::OnAppear() { Appear(WordStorage::ReturnDictionary(0)); }

void CharWordship::OnPhysicsStep() { Descend(speed * 0.6f); }
