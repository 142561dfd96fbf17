// The pause control: the battle is held (`battle_clock`: ships, shells and the wave
// director wait, so nothing can be lost or won) while the scenery drifts on in slow motion
// at a fifth of the speed; the keyboard hides and the pause menu shows. Physics keeps
// stepping 50 times per real second at any game-time scale. The control sits on the object
// that the game-over state hides; hiding or leaving it puts time back to normal.
#pragma once

#include "platform/object.hpp"

class MainController;

class Pause : public platform::Component {
public:
    static constexpr float kSlowScale = 0.2f;
    static constexpr float kFixedStep = 0.02f;

    platform::Ref<MainController> mainController;
    platform::Ref<platform::GameObject> pausePanel;

    void GamePause();
    void GameContinue();
    /// Ends the battle through the pause menu and opens the menu.
    void BackToMenu();

    /// A battle always starts at normal speed, whatever the last one ended in.
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnHide() override;
    void OnDestroy() override;

    bool paused() const { return paused_; }

private:
    void SetTimeScale(float scale);
    bool paused_ = false;
};
