// The game-over panel: wave reached, best wave, coins earned; it banks the earned coins
// each time it is shown, remembers the battle's start parameters for Restart, and offers
// the menu and the leaderboard. It exists visible when the battle scene is created: its
// start handler captures the parameters and hides it.
#pragma once

#include <array>

#include "platform/engine.hpp"
#include "platform/ui.hpp"
#include "state/battle_state.hpp"

class LosePanelUI : public platform::Component {
public:
    /// 0: wave reached; 1: best wave; 2: coins earned.
    std::array<platform::Ref<platform::Label>, 3> text;
    platform::Ref<platform::GameObject> recordObj;
    /// Raised by the wave director on a new best wave; cleared when the panel shows.
    static bool record;

    /// The battle's spawn parameters as it started, for Restart.
    BattleStart restartWith;

    void OnAppear() override;  // the show handler
    void OnStart() override;
    void Restart();
    void OpenMainMenu();
    void ShowLeaderboard();
};
