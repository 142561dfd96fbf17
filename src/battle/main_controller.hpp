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
    // Objects of the battle scene, held as handles (the rule for anything outside an
    // object's own tree).
    platform::Ref<platform::GameObject> messageObj;  ///< re-shown to replay its animation
    platform::Ref<platform::Label> messageText;
    platform::Ref<platform::Label> waveText;
    platform::Ref<platform::Label> coinsText;
    std::array<platform::Ref<platform::Image>, 3> healthImg;
    platform::Ref<platform::Slider> sliderCoinLevel;
    platform::Ref<platform::Label> textCoinLevel;  ///< its object is re-shown to pulse
    platform::Ref<platform::GameObject> losePanel;
    platform::Ref<platform::GameObject> keyboardPanel;
    platform::Ref<platform::GameObject> pauseButton;
    platform::Ref<platform::GameObject> wordshipController;
    platform::Ref<platform::GameObject> defender;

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
