// The panel that ends a battle: lost, or a finite level won by completing its last wave
// with lives left. It shows the wave reached, the best wave and the coins earned; banks
// the earned coins each time it is shown; sums the battle's typing up in one line; remembers the
// battle's start parameters for Restart; offers the next level after a win, the menu and the
// leaderboard. A won level is marked cleared. It exists visible when the battle scene is created:
// its start handler captures the parameters and hides it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/engine.hpp"
#include "platform/ui.hpp"
#include "state/battle_state.hpp"

class LosePanelUI : public platform::Component {
public:
    /// 0: wave reached (or the level cleared); 1: best wave; 2: coins earned.
    std::array<platform::Ref<platform::Label>, 3> text;
    /// The panel's title: "Game over", or the win's.
    platform::Ref<platform::Label> title;
    platform::Ref<platform::GameObject> recordObj;
    /// Where the record marker stands when there is no record: the mode's best wave.
    platform::Ref<platform::Label> modeBest;
    /// The battle's typing in one line: speed, accuracy, weakest letters.
    platform::Ref<platform::Label> typingLine;
    /// The buttons after a win with a next level to play, and the buttons otherwise.
    platform::Ref<platform::GameObject> nextLevelButtons;
    platform::Ref<platform::GameObject> endButtons;
    /// Raised by the wave director on a new best wave; cleared when the panel shows.
    static bool record;

    /// The battle's spawn parameters and level as it started, for Restart.
    BattleStart restartWith;
    std::int32_t restartLevel = 0;

    void OnAppear() override;  // the show handler
    void OnStart() override;
    void Restart();
    /// Starts the level after the one just won.
    void NextLevel();
    void OpenMainMenu();
    void ShowLeaderboard();

    /// The level after `level`, when the menu has one (0: none).
    static std::int32_t LevelAfter(std::int32_t level);

private:
    /// The battle's wave and speed into its mode's records (and its mode's board).
    void RecordTheMode();
    void ShowModeBest();
    void ShowTexts();
    bool won_ = false;
};
