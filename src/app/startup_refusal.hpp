// Why the game does not start, for the player: one sentence and the exit code (2 for what the
// command line asked that cannot be, 1 otherwise).
#pragma once

#include <string>

struct StartupRefusal {
    int exitCode = 1;
    std::string sentence;  ///< without the "keystrike: " that comes before it on stderr
};
