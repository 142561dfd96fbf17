// What is left to type of the target: its letters that no shell in flight carries yet.
#pragma once

#include <string>

#include "platform/engine.hpp"

class Wordship;

/// The target's remaining word without the letters that shells now flying will take off:
/// every shell flies to the target and they land in the order they were fired, so each one
/// whose letter matches the next letter takes it; a wrong one takes nothing.
std::string LettersStillToFire(platform::Engine& engine, const Wordship& target);
/// The first of those letters (empty when none is left).
std::string NextLetterToFire(platform::Engine& engine, const Wordship& target);

/// True when the player has nothing to type: no ship on the field, or every letter of the
/// target already on its way (the next word can be started only once the ship is gone).
bool NothingToType(platform::Engine& engine);
