// Runs the coach's typing time. It sits on the battle keyboard's panel, which the pause and
// the battle's end hide, so it counts only while the player can type; and only while a ship
// is on the field and something of the target is left to fire, since otherwise there is
// nothing to type.
#pragma once

#include "platform/engine.hpp"

class TypingClock : public platform::Component {
public:
    void OnPhysicsStep() override;
};
