// Removes a short-lived object (an effect, a pop-up, a drifting star) `timer` seconds of
// game time after it starts.
#pragma once

#include "platform/engine.hpp"

class AutoDestroy : public platform::Component {
public:
    float timer = 1;
    void OnStart() override { engine().Destroy(gameObject(), timer); }
};
