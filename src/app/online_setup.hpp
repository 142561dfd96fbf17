// Which game services a run has: this device's board alone, or the online boards in front
// of it. Natively the service is the one --server names, else the prefs value "server"
// (an address as --server takes it); with neither, the game keeps this device's board
// only. The browser build always uses the service beside its page (its own origin).
#pragma once

#include <string>

namespace platform {
class Engine;
}

/// Replaces the engine's services with online ones when a service is set and the run has
/// a data folder; says in the log which it is. `server`: the --server value, or empty.
void SetUpOnlineServices(platform::Engine& engine, const std::string& server);
