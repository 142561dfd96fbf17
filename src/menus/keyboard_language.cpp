/*
 * Shows one layout and hides the other; any language but Russian gets the English one.
 */
#include "menus/keyboard_language.hpp"

#include "state/arg.hpp"

void KeyboardLanguage::OnAppear() {
    const bool rus = Arg::storage.language.IsRussian();
    if (keyboardEng) keyboardEng->SetActive(!rus);
    if (keyboardRus) keyboardRus->SetActive(rus);
}
