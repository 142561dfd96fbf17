// Every piece of the game's process-wide state back to its process-start value, so that a
// test or a benchmark starts as a fresh process would.
#pragma once

/// Resets the battle state and save record (`Arg`), the ship registry, the camera shake,
/// the sound state, the battle log, the typing meter and stored figures, the chosen word
/// list, the letter-practice switch, the lose panel's record flag, the storage notices and
/// the screen's shape.
void ResetGameStatics();
