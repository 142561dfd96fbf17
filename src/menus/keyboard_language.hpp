// Shows the keyboard layout of the current language each time its panel is shown.
#pragma once

#include "platform/object.hpp"

class KeyboardLanguage : public platform::Component {
public:
    platform::Ref<platform::GameObject> keyboardRus;
    platform::Ref<platform::GameObject> keyboardEng;

    void OnAppear() override;
};
