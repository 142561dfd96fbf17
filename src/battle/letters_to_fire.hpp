// What is left to type of the target: its letters that no shell in flight carries yet.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine.hpp"

class Wordship;

/// The first letter of a ship's remaining word that no shell flying to it will take off
/// (empty when none is left): shells land in the order they were fired, so each one whose
/// letter matches the next letter takes it; a wrong one takes nothing. Shells fired this
/// frame that have not chosen their ship yet count for the target, where they will fly.
std::string NextLetterToFire(platform::Engine& engine, const Wordship& ship);
/// How many letters (code points) at the start of the ship's remaining word shells are
/// already carrying to it, as `NextLetterToFire` counts them.
std::size_t LettersOnTheirWay(platform::Engine& engine, const Wordship& ship);
/// True when shells already on their way to `ship` carry every letter it has left.
bool AllLettersOnTheirWay(platform::Engine& engine, const Wordship& ship);

/// True when the player has nothing to type: no ship on the field whose letters are not
/// all on their way already.
bool NothingToType(platform::Engine& engine);

/// The letter a player types next: the target's next letter to fire; with no target, the
/// first letter of the ship closest to the base among those with letters left to fire.
/// Empty while a shell is still choosing its ship, and, when `waitForLanding`, while any
/// shell is in flight (the last word's shells land before the next word starts).
std::string NextLetterToType(platform::Engine& engine, bool waitForLanding);
