// A text file dropped onto the window becomes one of the player's word lists, named after
// the file, its language guessed from its words. It is read a piece at a time over the
// frames that follow (a box tells how far it is), so that the game never stalls on a big
// file; the outcome is shown over whatever scene is on screen until the player taps "OK",
// and the word-lists page shows the new list. Files dropped meanwhile wait their turn.
#pragma once

#include <string>

#include "platform/engine.hpp"

/// Makes `engine` import dropped files.
void InstallWordDrop(platform::Engine& engine);
/// Imports `path` whole at once, as a dropped file is over frames, and shows the outcome;
/// returns the message.
std::string ImportDroppedFile(platform::Engine& engine, const std::string& path);
