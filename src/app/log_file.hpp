// Where the warnings of a run are kept after it has closed: --log-file, else
// $XDG_STATE_HOME/keystrike/keystrike.log (~/.local/state/keystrike/keystrike.log), bounded
// and rotated by platform::Log.
#pragma once

#include <string>

#include "app/options.hpp"

/// The log file the options ask for; empty where there is none (no home folder, or the
/// browser, whose page has its own console).
std::string LogFilePath(const AppOptions& o);

/// Starts keeping the log in LogFilePath. A log that cannot be kept is said once on stderr;
/// the game goes on without it.
void KeepLogFile(const AppOptions& o);

/// Writes a message of the program (already shown on stderr) into the log file too.
void AlsoInLogFile(const std::string& message);
