#include "battle/battle_clock.hpp"

#include <utility>

#include "state/game_session.hpp"

using namespace platform;

namespace {
struct Hold {
    bool held = false;
    double since = 0;        ///< game time the current hold began
    double heldSeconds = 0;  ///< game time of the holds ended
};
// The hold is the session's: a new engine starts a battle that was never held.
Hold& State() { return GameSession::Part<Hold>(); }
// The engine's own allowance for routine times.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

namespace battle_clock {

bool Held() { return State().held; }

void Hold(Engine& engine) {
    auto& s = State();
    if (s.held) return;
    s.held = true;
    s.since = engine.time().time;
}

void Release(Engine& engine) {
    auto& s = State();
    if (!s.held) return;
    s.heldSeconds += engine.time().time - s.since;
    s.held = false;
}

double Now(Engine& engine) {
    const auto& s = State();
    const double t = engine.time().time;
    return t - s.heldSeconds - (s.held ? t - s.since : 0);
}

void Reset() {
    if (Engine::HasCurrent()) State() = {};
}

}  // namespace battle_clock

void BattleTimer::Start(Component& owner, float delaySeconds, std::function<void()> fn) {
    Cancel();
    owner_ = &owner;
    fn_ = std::move(fn);
    due_ = battle_clock::Now(owner.engine()) + delaySeconds;
    Arm(delaySeconds);
}

void BattleTimer::Cancel() {
    handle_.Cancel();
    handle_ = RoutineHandle();
}

void BattleTimer::Arm(float delaySeconds) {
    // The routine is the owner's, so it ends with the owner's object; it may hold `this`,
    // a part of that owner.
    handle_ = owner_->StartRoutine(delaySeconds, [this] { Fire(); });
}

void BattleTimer::Fire() {
    const double left = due_ - battle_clock::Now(owner_->engine());
    if (left > kDueEpsilon) {
        // Held on the way: the rest of the delay is still to come.
        Arm(static_cast<float>(left));
        return;
    }
    auto fn = std::move(fn_);
    fn_ = nullptr;
    if (fn) fn();
}
