// `keystrike --import-words FILE [--name NAME] [--language rus|eng]`: adds a word list to
// the data folder and says what was taken, without starting the game.
#pragma once

#include <optional>

#include "app/options.hpp"
#include "app/startup_refusal.hpp"

/// Refuses (exit 2), before anything else is touched, a path that cannot be a word file: not
/// there, a folder, a FIFO, a device, named in the sentence.
std::optional<StartupRefusal> CheckWordFile(const AppOptions& options);

/// Imports and reports (stdout when imported, stderr when refused). The exit code: 0
/// imported, 1 refused for what the file holds.
int ImportWordsAndReport(const AppOptions& options);
