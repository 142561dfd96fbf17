/*
 * Draws the aim line, the shake and flash of a lost life, and the text of a finished word. The
 * trail looks up the shared target anew each frame. The hit effect runs on two countdowns that Hit
 * fills and OnFrame drains, and it rests from frames once both are spent. The popup writes its
 * text once at start, so its streak must be set before then.
 */
#include "battle/hit_feedback.hpp"

#include <cmath>
#include <string>

#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/engine.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

using namespace platform;

void TargetTrail::OnLateFrame() {
    const Wordship* ship = WordshipsManager::activeWordship.get();
    const Vec3 from = transform().position();
    const Vec3 to = ship ? ship->transform().position() : from;
    for (int i = 0; i < kDots; ++i) {
        GameObject* dot = dots[static_cast<std::size_t>(i)].get();
        if (!dot) continue;
        if (dot->activeSelf() != (ship != nullptr)) dot->SetActive(ship != nullptr);
        if (!ship) continue;
        // Dividing by kDots + 1 keeps the dots off both ends: with 9 dots k runs from 0.1 to 0.9.
        const float k = static_cast<float>(i + 1) / (kDots + 1);
        dot->transform().SetPosition(from + (to - from) * k);
        if (auto* sprite = dot->GetComponent<SpriteRenderer>())
            sprite->color.a = 0.5f + 0.5f * k;  // brighter towards the ship
    }
}

void BaseHitFeedback::Hit() {
    left_ = kShakeSeconds;
    flashLeft_ = kFlashSeconds;
    if (GameObject* f = flash.get()) f->SetActive(true);
    WakeForFrames();
}

void BaseHitFeedback::OnHide() {
    left_ = flashLeft_ = 0;
    if (GameObject* f = flash.get()) f->SetActive(false);
}

void BaseHitFeedback::OnFrame() {
    const float dt = engine().time().unscaledDeltaTime;
    // The frame that empties the counters still runs in full, which sets the rotation to 0 and
    // hides the flash; the next one rests.
    if (left_ <= 0 && flashLeft_ <= 0) {
        RestFromFrames();
        return;
    }
    left_ = std::max(0.0f, left_ - dt);
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    // The base rocks from side to side, less and less.
    const float k = left_ / kShakeSeconds;
    // The swing shrinks with k: up to 14 degrees at first, 7 with 0.25 s left.
    const float degrees = 14 * k * std::sin((kShakeSeconds - left_) * 48);
    if (auto* look = gameObject().GetComponent<SpriteRenderer>()) look->rotation = degrees;
    for (Transform* child : transform().children())
        if (child->gameObject().name() == "Pad")
            if (auto* pad = child->gameObject().GetComponent<SpriteRenderer>())
                pad->rotation = degrees;
    if (GameObject* f = flash.get()) {
        if (auto* cover = f->GetComponent<Image>())
            cover->color.a = 0.45f * flashLeft_ / kFlashSeconds;
        if (flashLeft_ <= 0) f->SetActive(false);
    }
}

void WordDonePopup::OnStart() {
    Label* label = text.get();
    if (!label) return;
    const bool russian = Arg::storage.language.IsRussian();
    if (streak >= 10)
        label->text = texts::Get(TextId::StreakOf, russian, {std::to_string(streak)});
    else
        label->text = std::string(texts::Get(TextId::WordDone, russian));
}
