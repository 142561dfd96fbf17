// The battle's own time: game time that passes while the battle is held (the pause panel
// open) does not count. While held, nothing of the battle moves or happens: ships, shells
// and the wave director wait, so no life, streak or coin can change; the scenery keeps
// drifting on game time. The timers of the battle's rules run on this time, so that after
// the hold they go on exactly where they stopped.
#pragma once

#include <functional>

#include "platform/engine.hpp"

namespace battle_clock {

/// True while the battle is held.
bool Held();
/// Holds the battle from this moment of `engine`'s game time; again while held does nothing.
void Hold(platform::Engine& engine);
/// Lets the battle run on; the game time held does not count.
void Release(platform::Engine& engine);
/// Seconds of game time the battle has run unheld (a reading to take differences of).
double Now(platform::Engine& engine);
/// Not held, nothing held so far (the process-start state).
void Reset();

}  // namespace battle_clock

/// A delayed call of a battle rule, on the battle's time: the delay stands still while the
/// battle is held. It belongs to the component that starts it (and ends with its object's
/// routines); starting it again replaces the call waiting.
class BattleTimer {
public:
    void Start(platform::Component& owner, float delaySeconds, std::function<void()> fn);
    void Cancel();
    bool pending() const { return handle_.pending(); }

private:
    void Arm(float delaySeconds);
    void Fire();
    platform::Component* owner_ = nullptr;
    platform::RoutineHandle handle_;
    double due_ = 0;
    std::function<void()> fn_;
};
