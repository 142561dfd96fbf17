#include "battle/shell.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "battle/camera_shake.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/saturating.hpp"

using namespace platform;

namespace {
// Positions closer than this are the same place.
constexpr float kSamePlace = 0.00001f;
}  // namespace

void Shell::OnStart() {
    if (!WordshipsManager::activeWordship) {
        WordshipsManager* ships = registry.get();
        if (!ships || !ships->FindCharInWords(chr)) {
            SoundManager::PlaySound(sounds::kMisfire);
            ++BattleLog::Current().misfires;
            TypingMeter::Resolve(stroke, KeyOutcome::Misfire);
            engine().Destroy(gameObject());
            return;
        }
    }
    SoundManager::PlaySound(sounds::kShot);
}

void Shell::OnPhysicsStep() {
    Wordship* target = WordshipsManager::activeWordship.get();
    if (!target) {
        engine().Destroy(gameObject());
        return;
    }
    Transform& t = transform();
    const Vec2 next = MoveTowards(t.position().xy(), target->transform().position().xy(),
                                  kSpeed * engine().time().deltaTime);
    t.SetPosition({next.x, next.y, 0});
}

void Shell::OnContactBegin(GameObject& other) {
    // With no target (it went earlier in this step) there is nothing to judge.
    Wordship* target = WordshipsManager::activeWordship.get();
    if (!target) return;
    if ((other.transform().position() - target->transform().position()).Length() >= kSamePlace)
        return;
    auto* ship = other.GetComponent<Wordship>();
    if (!ship) return;
    const std::string wanted = ship->NextLetter();
    const bool isHit = ship->TakeDamage(chr);
    TypingMeter::Resolve(stroke, isHit ? KeyOutcome::Right : KeyOutcome::Wrong, wanted,
                         ship->wholeWord());
    if (isHit) {
        SoundManager::PlaySound(sounds::kHit);
        CameraShake::Shake(0.1f, 0.2f);
        Arg::battle.hitsRow = SaturatingAdd(Arg::battle.hitsRow, 1);
        ++BattleLog::Current().hits;
    } else {
        Arg::battle.hitsRow = 0;
        ++BattleLog::Current().misses;
    }
    const Template& effect = isHit ? hit : miss;
    if (effect) engine().Instantiate(effect, transform().position());
    engine().Destroy(gameObject());
}

void Shell::OnDestroy() { TypingMeter::Resolve(stroke, KeyOutcome::Misfire); }
