// What is on the screen, as JSON, for tools that play the game from outside it (the browser
// test drives the page by touch and asks where to touch): the scene, the coins, the visible
// buttons with their names, letters and rectangles in window coordinates, the texts shown,
// and the letter a player would type next.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.hpp"

/// `canvasToWindow` maps a point of the screen canvas to window coordinates (the browser's
/// CSS pixels).
std::string DescribeScreen(platform::Engine& engine,
                           const std::function<platform::Vec2(platform::Vec2)>& canvasToWindow);
