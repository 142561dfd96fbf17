// The battle's templates: the three kinds of ship, the shell, and the short-lived effects
// and coin pop-ups they leave. Each is a recipe; copies are named after their template.
#pragma once

#include "platform/engine.hpp"

namespace battle_templates {

inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kPlayerTag = "Player";

platform::Template Explosion();
platform::Template HitEffect();
platform::Template MissEffect();
platform::Template CoinPopup();
/// A finished word: a burst bigger than a hit's, and the short streak text over it.
platform::Template Flourish();
platform::Template WordDonePopup();
platform::Template Shell();

/// An ordinary ship.
platform::Template Wordship();
/// A ship carrying one letter, slower.
platform::Template CharWordship();
/// A big, slow ship that launches copies of `launched`.
platform::Template BigWordship(const platform::Template& launched);

}  // namespace battle_templates
