// A word-list button: choosing it saves its list as the battles' word list and marks it;
// the marks of the other buttons go at the next physics step.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

class ChooseDictionary : public platform::Component {
public:
    /// The list it stands for: 0 letters, 1 space, 2 nature, 3 education.
    std::int32_t num = 0;
    /// Shown while this button's list is the chosen one.
    platform::Ref<platform::GameObject> mark;

    void OnDictionary();
    /// Hides the mark once another list is chosen; never shows it.
    void OnPhysicsStep() override;
};
