// Where the battle's parts sit and in which order they are drawn. The battle scene, the
// ships, the menu's keyboard preview and the built-in player all read these.
#pragma once

#include "platform/math.hpp"

namespace layout {

/// The on-screen keyboard's height at the bottom of the 1080 × 1920 reference screen (28 %).
inline constexpr float kKeyboardHeight = 540;

/// Where the base stands (world units), just above the keyboard; every ship heads here.
inline constexpr platform::Vec2 kBasePoint{0, -1.9f};
inline constexpr platform::Vec3 kBasePosition{kBasePoint.x, kBasePoint.y, 0};
/// The lowest world y the base's pictures (the ship and its pad) reach. Below the field's
/// lower edge the keyboard covers them; with no keyboard there they are shown whole.
inline constexpr float kBaseDrawnBottom = kBasePoint.y - 0.55f;

/// World drawing order: scenery behind everything; ships under their markers and words;
/// the targeted ship's word above every other word; shells and effects above the ships;
/// coin pop-ups on top. The base draws with the ships.
namespace world {
inline constexpr int kBackgroundStars = -11;
inline constexpr int kDrifters = -10;
inline constexpr int kShip = 1;
inline constexpr int kBase = 1;
inline constexpr int kMarker = 2;
inline constexpr int kWord = 3;
inline constexpr int kTargetWord = 4;
inline constexpr int kShell = 5;
inline constexpr int kEffect = 6;
inline constexpr int kCoin = 7;
}  // namespace world

/// Screen canvases, bottom first. The leaderboard overlay covers every canvas of the
/// scenes; what the player is told outside them (a dropped word file's outcome, then a
/// storage notice) stands above it.
namespace screen {
inline constexpr int kTitle = 0;
inline constexpr int kMenu = 0;
/// The battle field's taps, under everything the player presses.
inline constexpr int kShipTap = 0;
inline constexpr int kDisplay = 1;
inline constexpr int kKeyboard = 2;
/// The red flash of a life lost, over the field and the keys.
inline constexpr int kLifeLost = 3;
inline constexpr int kPause = 5;
inline constexpr int kLose = 6;
/// The typing statistics, over the menu or the panel that ends a battle.
inline constexpr int kStats = 10;
inline constexpr int kLeaderboard = 100;
inline constexpr int kImportMessage = 101;
inline constexpr int kStorageNotice = 102;
}  // namespace screen

}  // namespace layout
