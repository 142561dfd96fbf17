// What makes a hit feel like one, drawing only (the rules never read it):
// - `TargetTrail`: a line of glowing dots from the base to the locked ship;
// - `BaseHitFeedback`: a life lost flashes the screen red and shakes the base;
// - `WordDonePopup`: a finished word leaves a short streak text that pops and rises.
#pragma once

#include <array>

#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

class TargetTrail : public platform::Component {
public:
    static constexpr int kDots = 9;
    std::array<platform::Ref<platform::GameObject>, kDots> dots;  ///< children of the base

    void OnLateFrame() override;
};

class BaseHitFeedback : public platform::Component {
public:
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kFlashSeconds = 0.45f;
    platform::Ref<platform::GameObject> flash;  ///< a full-screen red cover, shown anew

    /// A life was lost.
    void Hit();
    void OnFrame() override;
    /// The battle's end hides the base: no flash stays on.
    void OnHide() override;

private:
    float left_ = 0;
    float flashLeft_ = 0;
};

class WordDonePopup : public platform::Component {
public:
    platform::Ref<platform::Label> text;
    int streak = 0;  ///< the hits in a row the word's last letter made

    void OnStart() override;
};
