// `keystrike --import-words FILE [--name NAME] [--language rus|eng]`: adds a word list to
// the data folder and says what was taken, without starting the game.
#pragma once

#include <optional>

#include "app/options.hpp"
#include "app/startup_refusal.hpp"
#include "state/language.hpp"

/// Refuses (exit 2), before anything else is touched, a path that cannot be a word file: not
/// there, a folder, a FIFO, a device, named in the sentence.
std::optional<StartupRefusal> CheckWordFile(const AppOptions& options);

/// The language of the terminal's messages (LC_ALL, LC_MESSAGES, LANG): Russian for "ru...",
/// else English.
Language LanguageOfEnvironment();

/// Imports and reports (stdout when imported, stderr when refused), in the language of the
/// game saved in the data folder, else of the terminal. The exit code: 0 imported, 1
/// refused for what the file holds.
int ImportWordsAndReport(const AppOptions& options);
