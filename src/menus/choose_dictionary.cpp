/*
 * A press stores the button's number as the chosen list and saves it, while each physics step
 * checks whether the mark still applies.
 */
#include "menus/choose_dictionary.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "state/arg.hpp"
#include "words/chosen_word_list.hpp"

void ChooseDictionary::OnDictionary() {
    SoundManager::PlaySound(sounds::kButton);
    Arg::storage.indexOfDictionary = num;
    ChosenWordList::ChooseBuiltIn();
    Arg::SaveTheGame();
    // Shown here because the physics step only ever hides it.
    if (mark) mark->SetActive(true);
}

void ChooseDictionary::OnPhysicsStep() {
    // A player's own list chosen stands in for the built-in one.
    if ((num != Arg::storage.indexOfDictionary || !ChosenWordList::id().empty()) && mark)
        mark->SetActive(false);
}
