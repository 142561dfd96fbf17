/*
 * A press flips the practice setting, then rewrites the label from the setting read back, so no
 * copy is kept here that could drift.
 */
#include "menus/practice_switch.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "coach/practice_setting.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

void PracticeSwitch::Toggle() {
    SoundManager::PlaySound(sounds::kButton);
    PracticeSetting::Set(!PracticeSetting::on());
    Show();
}

void PracticeSwitch::Show() {
    if (!label) return;
    const bool on = PracticeSetting::on();
    const Language& language = Arg::storage.language;
    // The word for on or off is looked up first and passed into the surrounding text.
    label->text = texts::Get(TextId::PracticeSwitch, language,
                             {texts::Get(on ? TextId::PracticeOn : TextId::PracticeOff, language)});
}
