#include "battle/shell.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "battle/battle_clock.hpp"
#include "battle/camera_shake.hpp"
#include "battle/letters_to_fire.hpp"
#include "battle/word_plate.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/run_session.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/saturating.hpp"

using namespace platform;

namespace {

// The shells of one engine, in its game session.
struct Shells {
    std::vector<Shell*> list;
};

std::vector<Shell*>& CreatedShells(Engine& engine) { return engine.session().Get<Shells>().list; }

}  // namespace

const std::vector<Shell*>& Shell::Created(Engine& engine) { return CreatedShells(engine); }

void Shell::OnCreate() {
    // Kept in the order of the objects' ids, which is the engine's object order.
    auto& shells = CreatedShells(engine());
    const std::uint64_t id = gameObject().id();
    auto at = shells.end();
    while (at != shells.begin() && (*(at - 1))->gameObject().id() > id) --at;
    shells.insert(at, this);
}

Shell::~Shell() { std::erase(CreatedShells(engine()), this); }

void Shell::OnStart() {
    // The letter is searched for only when no ship is targeted. Otherwise even a wrong letter
    // flies, and is judged on contact.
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
    // The shell keeps its own handle, so releasing the shared target below does not change where
    // it flies.
    target_ = WordshipsManager::activeWordship;
    // Every letter the target has left is flying now: the player may start the next word.
    if (Wordship* ship = target_.get(); ship && AllLettersOnTheirWay(engine(), *ship))
        WordshipsManager::ReleaseTarget();
}

void Shell::OnPhysicsStep() {
    if (battle_clock::Held()) return;  // it waits in the air with its ship
    Wordship* target = target_.get();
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
    // Only its own ship counts; with that gone (earlier in this step) nothing is judged.
    Wordship* ship = target_.get();
    if (!ship || &other != &ship->gameObject()) return;
    // Read before TakeDamage, because a hit removes this letter from the label and the meter would
    // be given the following one.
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
        if (WordPlate* plate = ship->plate.get()) plate->ShowMiss();  // seen, not only heard
    }
    const Template& effect = isHit ? hit : miss;
    if (effect) engine().Instantiate(effect, transform().position());
    engine().Destroy(gameObject());
}

// This also runs for shells whose stroke was resolved earlier, so the first outcome reported must
// be the one that stands.
void Shell::OnDestroy() { TypingMeter::Resolve(stroke, KeyOutcome::Misfire); }
