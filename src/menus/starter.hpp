// The start-up routine: music with the saved mute settings, sign-in to the game
// services, and the menu four seconds later.
#pragma once

#include "platform/object.hpp"

class Starter : public platform::Component {
public:
    void OnStart() override;
    void LoadMenu();
};
