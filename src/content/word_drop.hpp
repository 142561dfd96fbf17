// A text file dropped onto the window becomes one of the player's word lists, named after
// the file, its language guessed from its words. The outcome is shown over whatever scene
// is on screen until the player taps "OK", and the word-lists page shows the new list.
#pragma once

#include <string>

#include "platform/engine.hpp"

/// Makes `engine` import dropped files.
void InstallWordDrop(platform::Engine& engine);
/// Imports `path` as a dropped file would be, and shows the message; returns the message.
std::string ImportDroppedFile(platform::Engine& engine, const std::string& path);
