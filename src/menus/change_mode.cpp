/*
 * Each step moves the page index by one, plays the click, hides the pages and shows the chosen
 * one.
 */
#include "menus/change_mode.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"

void ChangeMode::OpenButtons(int i) {
    SoundManager::PlaySound(sounds::kButton);
    for (auto& b : modeButtons)
        if (b) b->SetActive(false);
    if (i >= 0 && i < static_cast<int>(modeButtons.size()) && modeButtons[i])
        modeButtons[i]->SetActive(true);
}

void ChangeMode::Left() {
    k -= 1;
    // With three pages, a step left from 0 gives -1, which becomes 2.
    if (k < 0) k = static_cast<int>(modeButtons.size()) - 1;
    OpenButtons(k);
}

void ChangeMode::Right() {
    k += 1;
    if (k > static_cast<int>(modeButtons.size()) - 1) k = 0;
    OpenButtons(k);
}
