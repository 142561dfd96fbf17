// The word-lists page's switch for practising weak letters: a button whose label says
// whether practice is on, in the current language.
#pragma once

#include "platform/engine.hpp"
#include "platform/ui.hpp"

class PracticeSwitch : public platform::Component {
public:
    platform::Ref<platform::Label> label;

    void OnAppear() override { Show(); }
    void Toggle();

private:
    void Show();
};
