// The game's session: the player's profile (the stored settings as read this run) and the
// records of the running battle (the battle log, the typing meter, the shells in flight).
// It is owned by the run: each group keeps its part in the current engine's RunSession
// (platform/run_session.hpp), made at its first use and gone with the engine, so a new
// engine is a new session. The groups keep their static names (`BattleLog::Current()`,
// `TypingMeter::Press`...) as the way in; only their state lives here.
//
// What the game's description makes process-wide stays so: `Arg`, `WordshipsManager`,
// `CameraShake`, `SoundManager` and `LosePanelUI::record`.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/engine.hpp"
#include "platform/run_session.hpp"

class GameSession {
public:
    /// The current run's part of type T. A session lives in an engine: there must be one.
    template <class T>
    static T& Part() {
        if (!platform::Engine::HasCurrent()) {
            std::fprintf(stderr, "keystrike: the game session is used with no engine\n");
            std::abort();
        }
        return platform::Engine::Current().session().Get<T>();
    }
    /// The current engine starts a new session: every part starts afresh at its next use.
    static void Begin() {
        if (platform::Engine::HasCurrent()) platform::Engine::Current().NewSession();
    }
};
