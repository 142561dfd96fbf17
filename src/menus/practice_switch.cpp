/*
 * Flips the practice setting and then rebuilds the label from it, keeping no copy of its own that
 * could disagree.
 */
#include "menus/practice_switch.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "coach/practice_setting.hpp"
#include "state/arg.hpp"

void PracticeSwitch::Toggle() {
    SoundManager::PlaySound(sounds::kButton);
    PracticeSetting::Set(!PracticeSetting::on());
    Show();
}

void PracticeSwitch::Show() {
    if (!label) return;
    const bool on = PracticeSetting::on();
    // One operand must be a std::string, since two C strings cannot be joined with +.
    label->text = Arg::storage.language.IsRussian()
                      ? std::string("Тренировать слабые буквы: ") + (on ? "вкл" : "выкл")
                      : std::string("Practise weak letters: ") + (on ? "on" : "off");
}
