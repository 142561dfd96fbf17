// The start-up routine: music with the saved mute settings, sign-in to the game
// services, and the menu four seconds later, or at once when the player taps or presses a
// key.
#pragma once

#include "platform/object.hpp"

class Starter : public platform::Component {
public:
    void OnStart() override;
    void LoadMenu();
    /// The player does not wait for the title: the menu comes now (once the start-up work
    /// is done, which is in the first frame).
    void Skip();
    /// Any key but a lost focus skips the title.
    void OnKey(const platform::KeyPress& key) override;

private:
    bool started_ = false;
    bool skipAsked_ = false;
    bool leaving_ = false;
};
