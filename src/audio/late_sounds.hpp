// Sound folders that come after the game has started: the browser build shows its first
// picture before its sounds have downloaded, and puts them in place when they come. A
// folder marked on its way stays so until it has arrived or is lost. Meanwhile music asked
// for waits and starts when it comes; effects are skipped (an effect heard late would be
// heard at the wrong moment). A lost folder is told once in the log, and its clips are not
// asked for again: the game plays on without them, without a line per request.
// Folders never marked (the desktop game's) are simply here.
#pragma once

#include <string>

namespace late_sounds {

enum class State { Here, OnTheWay, Lost };

/// `folder` is a resource path like "GameSounds/Music".
void OnTheWay(const std::string& folder);
void Arrived(const std::string& folder);
/// Writes the one log line: the folder's sounds could not be had, and `why`.
void Lost(const std::string& folder, const std::string& why);
/// The state of the folder that holds the clip at `clipPath` ("GameSounds/Music/mus1").
State StateOf(const std::string& clipPath);
/// Every folder back to here (as at process start).
void Reset();

}  // namespace late_sounds
