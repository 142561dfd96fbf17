// The data folder of a run (saves, prefs, leaderboards, word lists): which one, whether the
// game can use it, and its lock.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/startup_refusal.hpp"

namespace platform {
class DataFolderLock;
}

/// Makes sure the data folder is one the game can use before anything runs: the folder
/// named by --data-dir, else by KEYSTRIKE_DATA_DIR, else the per-user data folder
/// ($XDG_DATA_HOME/keystrike or ~/.local/share/keystrike). It is created if missing, must be
/// a folder, and a file must be creatable in it. A folder the player named that fails is a
/// usage error (exit 2); the per-user folder failing exits 1. On success `o.dataDir` names
/// the folder (empty when no folder can be named at all: nothing is stored, and a message
/// says so).
std::optional<StartupRefusal> CheckDataFolder(AppOptions& o);

/// The folder for saves, as CheckDataFolder chooses it. Created if missing; empty (nothing
/// stored) with one message when it cannot be created.
std::string ResolveDataDir(const std::string& fromCommandLine);

/// One game per data folder: takes the folder's lock into `lock`. False, with one sentence
/// in `error`, when the game must not start: another copy runs with that folder, or no lock
/// can be taken there (the sentence says why). An empty `dataDir` (nothing stored) needs no
/// lock.
bool LockDataFolder(const std::string& dataDir, std::unique_ptr<platform::DataFolderLock>& lock,
                    std::string& error);
