// The names of the game's sounds, as SoundManager asks for them and as the build-time sound
// generator writes them ("GameSounds/Sounds/<name>.wav", "GameSounds/Music/<name>.ogg").
// Header only, so the generator shares it without linking the game.
#pragma once

namespace sounds {

inline constexpr const char* kButton = "Кнопка";     ///< a menu button or tab
inline constexpr const char* kMisfire = "Осечка";    ///< a key that hits no ship; a refused buy
inline constexpr const char* kShot = "Выстрел";      ///< a shell leaves the board
inline constexpr const char* kHit = "Попадание";     ///< a shell meets its ship
inline constexpr const char* kExplosion = "Взрыв";   ///< a ship is destroyed
inline constexpr const char* kPurchase = "Покупка";  ///< a look is bought
inline constexpr const char* kMusic = "mus1";        ///< the looping music

}  // namespace sounds
