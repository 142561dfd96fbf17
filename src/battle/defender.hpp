// The player's base: every ship that reaches it costs a life; the last life lost ends the
// battle.
#pragma once

#include "platform/object.hpp"

class MainController;

class Defender : public platform::Component {
public:
    platform::Ref<MainController> mainController;

    void OnContactBegin(platform::GameObject& other) override;
};
