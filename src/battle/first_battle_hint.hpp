// The one-line hint of a player's very first battle, under the top band: how to lock on.
// It shows once per data folder (the prefs key "hint" remembers it was shown) and goes as
// soon as the player has a target, or after a while.
#pragma once

#include "platform/object.hpp"

class FirstBattleHint : public platform::Component {
public:
    static constexpr const char* kPrefsKey = "hint";
    static constexpr float kShowSeconds = 20;

    void OnStart() override;
    void OnFrame() override;
};
