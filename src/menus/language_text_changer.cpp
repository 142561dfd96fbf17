/*
 * Writes the current language's text into the object's label, if it has one.
 */
#include "menus/language_text_changer.hpp"

#include "platform/ui.hpp"
#include "state/arg.hpp"

void LanguageTextChanger::Apply() {
    if (auto* label = gameObject().GetComponent<platform::Label>())
        label->text = Arg::storage.language.Pick(rus, eng);
}
