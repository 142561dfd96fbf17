// `keystrike --import-words FILE [--name NAME] [--language rus|eng]`: adds a word list to
// the data folder and says what was taken, without starting the game.
#pragma once

#include "app/options.hpp"

/// Imports and reports (stdout when imported, stderr when refused). The exit code: 0
/// imported, 1 refused.
int ImportWordsAndReport(const AppOptions& options);
