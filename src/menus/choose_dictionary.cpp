#include "menus/choose_dictionary.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "state/arg.hpp"

void ChooseDictionary::OnDictionary() {
    SoundManager::PlaySound(sounds::kButton);
    Arg::storage.indexOfDictionary = num;
    Arg::SaveTheGame();
    if (mark) mark->SetActive(true);
}

void ChooseDictionary::OnPhysicsStep() {
    if (num != Arg::storage.indexOfDictionary && mark) mark->SetActive(false);
}
