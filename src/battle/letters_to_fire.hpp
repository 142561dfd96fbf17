// What is left to type of the target: its letters that no shell in flight carries yet.
#pragma once

#include <string>

#include "platform/engine.hpp"

class Wordship;

/// A ship's remaining word without the letters that shells flying to it will take off:
/// they land in the order they were fired, so each one whose letter matches the next letter
/// takes it; a wrong one takes nothing. Shells fired this frame that have not chosen their
/// ship yet count for the target, where they will fly.
std::string LettersStillToFire(platform::Engine& engine, const Wordship& ship);
/// The first of those letters (empty when none is left).
std::string NextLetterToFire(platform::Engine& engine, const Wordship& ship);
/// True when shells already on their way to `ship` carry every letter it has left.
bool AllLettersOnTheirWay(platform::Engine& engine, const Wordship& ship);

/// True when the player has nothing to type: no ship on the field whose letters are not
/// all on their way already.
bool NothingToType(platform::Engine& engine);
