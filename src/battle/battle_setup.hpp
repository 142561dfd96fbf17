// The inputs of the battle being played (state/battle_inputs.hpp): fixed as it starts,
// read by the rules while it runs. Kept in the game session (state/game_session.hpp), with
// the replay being recorded and the last one closed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/battle_inputs.hpp"
#include "state/replay.hpp"

namespace platform {
class Engine;
}

class BattleSetup {
public:
    /// Fixes the inputs of the battle that starts now and seeds the rules' stream with its
    /// seed: the inputs handed to `PlayNext` if any, else what the game holds now with a
    /// seed drawn from the engine's seed stream. False (and the battle's words empty) when
    /// handed inputs name a player's list that is not there or not the same.
    static bool Begin(platform::Engine& engine);
    /// The next battle plays with these inputs and these words (a replay).
    static void PlayNext(BattleInputs inputs, std::vector<std::string> words);
    /// The battle is over (game over, or its scene left): ships made from now on take the
    /// game's current choice again.
    static void End();
    /// The running battle's inputs; nullopt while no battle runs.
    static const std::optional<BattleInputs>& Current();
    /// The inputs of the last battle begun, running or over; nullopt before the first.
    static const std::optional<BattleInputs>& Last();
    /// The words ships carry in the running battle.
    static const std::vector<std::string>& Words();
    /// A replay plays (from PlayNext until the next battle of the game's own): nothing it
    /// does is recorded, banked, saved or reported.
    static bool watching();

    /// The player's event at this step boundary, for the battle's replay.
    static void Record(platform::Engine& engine, replay::Event::Kind kind,
                       const std::string& letter = "");
    /// A tap chose the ship at `ship` among the live ships, at this step boundary.
    static void RecordChoice(platform::Engine& engine, std::uint32_t ship);
    /// Folds a ship's position at this step into the battle's trace (see replay::Outcome).
    static void Trace(float x, float y);
    /// Ends the running battle (nothing when none runs): closes its replay with the outcome
    /// the game sees now, keeps it (the last 20 in `<data>/replays/`, and where `RecordTo`
    /// asked), hands it to the online boards (not the training's, nor one on the player's
    /// own list), and reports a new best wave once, with the replay kept beside it.
    static void Finish(platform::Engine& engine, bool gameOver);
    /// The replay of the last battle that finished (empty before one did), and its outcome.
    static const std::string& LastReplay();
    static const replay::Outcome& LastOutcome();
    /// Steps since the running battle began.
    static std::uint64_t StepsPlayed(const platform::Engine& engine);
    /// Each battle's replay is written to `path` too (--record); empty: nowhere else.
    static void RecordTo(const std::string& path);
    /// A replay could not be written where RecordTo asked (the run's exit code says so).
    static bool RecordFailed();

    /// The hash a player's list is known by: FNV-1a over its words, each ended by '\n'.
    static std::uint64_t HashOf(const std::vector<std::string>& words);
};
