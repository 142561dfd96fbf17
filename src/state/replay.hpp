// A replay of one battle: the inputs it started with, the player's events on the step grid
// and the outcome the game saw. Binary, little-endian, versioned:
//
//   "KSRP" magic, varint format version (2)
//   header: game version (string), the player who played it (string: the signed-in player's
//           id on an online service, ASCII letters, digits, '_' and '-'; empty when nobody
//           was signed in), battle seed (8 bytes), the starting state (level, endless
//           flag, wave, ships left, pack size, spawn interval, speed, speed step as float
//           bits, lives, hit streak, coin level, coins), language (string), built-in list
//           (varint), player's list id (string) and hash (8 bytes), practised letters
//           (count, strings), the event alphabet (count, strings: every letter that occurs)
//   events: count, then each as one varint: (steps since the last event) × 64 + symbol,
//           symbol 0 pause, 1 continue, 2 release the target, 3 + n the alphabet's n-th letter
//   outcome: steps played, waves reached, lives left, ships destroyed, hits, misses,
//           misfires, shells fired, coins earned, game over and won flags, and the trace
//           (8 bytes: a hash of every ship's position bits at every step, so that a build
//           whose arithmetic differs by one ulp is told apart)
//
// Strings are a varint length and UTF-8 bytes. Varints are LEB128 (7 bits a byte, at most
// 10 bytes, the shortest spelling); signed numbers are zigzag-coded. A replay has one
// spelling: decoding refuses any other (a longer varint, an alphabet out of order). A five-minute
// battle at five keys a second is about 3 KB. Decoding bounds every count and length by the bytes
// that are left, so a hostile file costs no more memory than its own size, which is capped
// (kMaxBytes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/battle_inputs.hpp"

namespace replay {

inline constexpr std::uint32_t kFormatVersion = 2;
inline constexpr std::size_t kMaxBytes = 1024 * 1024;

struct Event {
    /// Choose: a tap chose a ship for the next key (`ship`).
    enum class Kind : std::uint8_t { Pause = 0, Continue = 1, Release = 2, Letter = 3, Choose = 4 };
    std::uint64_t step = 0;  ///< steps since the battle began
    Kind kind = Kind::Letter;
    std::string letter;  ///< for Letter: one letter, UTF-8
    /// For Choose: the ship's place among the live ships, in order of appearance.
    std::uint32_t ship = 0;
    bool operator==(const Event&) const = default;
};

/// What the game saw when the battle ended.
struct Outcome {
    std::uint64_t steps = 0;
    std::int64_t waves = 0;
    std::int64_t lives = 0;
    std::int64_t shipsDestroyed = 0;
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t misfires = 0;
    std::int64_t shellsFired = 0;
    std::int64_t coins = 0;
    bool gameOver = false;
    bool won = false;
    std::uint64_t trace = 0;
    bool operator==(const Outcome&) const = default;
};

struct Replay {
    std::string gameVersion;
    std::string player;  ///< the signed-in player's id; empty when nobody was signed in
    BattleInputs inputs;
    std::vector<Event> events;
    Outcome outcome;
};

std::string Encode(const Replay& replay);
/// False with one sentence in `error` for anything that is not a whole replay of this
/// format version (too large, truncated, another version, a value out of range, bytes
/// after its end).
bool Decode(std::string_view bytes, Replay& out, std::string& error);

/// The outcome as a JSON object text, and the fields in which two outcomes differ, as
/// "hits: recorded 120, replayed 119" lines.
std::string OutcomeJson(const Outcome& outcome);
std::vector<std::string> Differences(const Outcome& recorded, const Outcome& replayed);

}  // namespace replay
