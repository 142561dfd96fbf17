// Turns its object's sprite steadily (the target marker); drawing only.
#pragma once

#include "platform/engine.hpp"
#include "platform/render.hpp"

class Spin : public platform::Component {
public:
    float degreesPerSecond = 90;

    void OnFrame() override {
        auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>();
        if (!sprite) return;
        sprite->rotation += degreesPerSecond * engine().time().unscaledDeltaTime;
        if (sprite->rotation >= 360) sprite->rotation -= 360;
    }
};
