// The player's records of each mode: per finite level its best wave and best speed, and
// the endless battle's own best wave. A JSON text of its own under the prefs key "records",
// {"version": 1, "levels": {"3": {"bestWave": 4, "bestWpm": 38.5}}, "endless": {"bestWave":
// 7}}, beside the save record (whose "waveRecord", the best wave of any mode, stays as it
// is). A text that cannot be read is kept aside first (a copy of its own,
// "records.unreadable-<UTC>-<n>", the player told where) before it is replaced.
#pragma once

#include <map>
#include <string>

namespace platform {
class Prefs;
}

struct ModeBest {
    int bestWave = 0;    ///< the furthest wave reached; 0: never played
    double bestWpm = 0;  ///< the best typing speed of a battle
    bool operator==(const ModeBest&) const = default;
};

struct ModeRecords {
    std::map<int, ModeBest> levels;  ///< by level number
    ModeBest endless;
    bool operator==(const ModeRecords&) const = default;

    static constexpr const char* kKey = "records";
    static ModeRecords Read(const platform::Prefs& prefs);

    /// A battle's end in level `level` (1 or more) or, with `endlessMode`, the endless
    /// battle: its wave reached and speed raise the mode's bests. True when the best wave
    /// rose. Stored at once.
    static bool Record(platform::Prefs& prefs, int level, bool endlessMode, int waveReached,
                       double wpm);
    /// The id of the mode's own leaderboard, from the game's wave leaderboard's id.
    static std::string LeaderboardOf(const std::string& waveBoard, int level, bool endlessMode);
};
