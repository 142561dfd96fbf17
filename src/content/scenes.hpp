// The game's three scenes, built in code from components: what a game engine's editor
// would hold. RegisterScenes makes them loadable by name.
#pragma once

#include "platform/engine.hpp"

namespace scenes {

inline constexpr const char* kStartup = "Startup";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kMainScene = "MainScene";

/// Registers "Startup", "Menu" and "MainScene".
void RegisterScenes(platform::Engine& engine);

void BuildStartup(platform::Engine& engine);
void BuildMenu(platform::Engine& engine);
void BuildMainScene(platform::Engine& engine);

}  // namespace scenes
