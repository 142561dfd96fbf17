// The battle display: wave, coins earned, lives, the hit-streak bar and its coin level,
// short messages, and the switch to the game-over state.
#pragma once

#include <array>
#include <string>

#include "platform/object.hpp"
#include "platform/ui.hpp"

class MainController : public platform::Component {
public:
    platform::Color normalColorHealth{1, 1, 1, 1};
    platform::Color failColorHealth{0.3f, 0.3f, 0.35f, 0.6f};
    // Objects of the battle scene; they live as long as it.
    platform::GameObject* messageObj = nullptr;  ///< re-shown to replay its animation
    platform::Label* messageText = nullptr;
    platform::Label* waveText = nullptr;
    platform::Label* coinsText = nullptr;
    std::array<platform::Image*, 3> healthImg{};
    platform::Slider* sliderCoinLevel = nullptr;
    platform::Label* textCoinLevel = nullptr;  ///< its object is re-shown to pulse
    platform::GameObject* losePanel = nullptr;
    platform::GameObject* keyboardPanel = nullptr;
    platform::GameObject* pauseButton = nullptr;
    platform::GameObject* wordshipController = nullptr;
    platform::GameObject* defender = nullptr;

    /// The icons show the lives the battle starts with.
    void OnStart() override;
    void OnPhysicsStep() override;

    /// Runs whenever the streak bar's value changes: a full bar raises the coin level.
    void UploadSliderCoinLevel();
    void Lose();
    void UploadHealth();
    void Message(const std::string& value);

private:
    /// Wave, coins earned and streak from the battle state into the display.
    void ShowBattleState();
};
