// The game-over panel: wave reached, best wave, coins earned; it banks the earned coins
// each time it is shown, remembers the battle's start parameters for Restart, and offers
// the menu and the leaderboard. It exists visible when the battle scene is created: its
// start handler captures the parameters and hides it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine.hpp"
#include "platform/ui.hpp"

class LosePanelUI : public platform::Component {
public:
    /// 0: wave reached; 1: best wave; 2: coins earned.
    std::array<platform::Ref<platform::Label>, 3> text;
    platform::Ref<platform::GameObject> recordObj;
    /// Raised by the wave director on a new best wave; cleared when the panel shows.
    static bool record;

    bool infinityMode = false;
    std::int32_t waveNum = 0;
    std::int32_t wordshipCount = 0;
    std::int32_t wordshipPackCount = 0;
    float spawnTimer = 0;
    float wordshipSpeed = 0;
    float wordshipSpeedFactor = 0;

    void OnAppear() override;  // the show handler
    void OnStart() override;
    void Restart();
    void OpenMainMenu();
    void ShowLeaderboard();
};
