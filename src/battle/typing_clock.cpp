/*
 * Adds each physics step's time while there is something to type.
 */
#include "battle/typing_clock.hpp"

#include "battle/letters_to_fire.hpp"
#include "coach/typing_meter.hpp"

void TypingClock::OnPhysicsStep() {
    if (!NothingToType(engine())) TypingMeter::AddTypingTime(engine().time().deltaTime);
}
