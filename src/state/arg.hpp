// The game's one shared model: the running battle (process-wide, never persisted) and the
// save record, which lives in the preferences store as one JSON text under "save".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "state/battle_state.hpp"
#include "state/language.hpp"

namespace platform {
class Prefs;
template <class T>
struct RecordFormat;
}  // namespace platform

class Arg {
  public:
    /// The player's persistent progress and settings. Field order is the key order of the
    /// stored JSON text.
    class save {
      public:
        std::int32_t coins = 0;
        std::int32_t waveRecord = 0;
        std::array<std::int32_t, 3> starLevels{0, 0, 0};  ///< kept and stored, read by no rule
        bool sounds = true;
        bool music = true;
        Language language;  ///< stored as "rus" or "eng"; any other text reads as unknown
        float keyboardScaleX = 1.0f;
        std::array<bool, 6> haveWordship{true, false, false, false, false, false};
        std::int32_t indexOfMyWordships = 0;  ///< equipped look, 0..5
        std::int32_t indexOfDictionary = 1;   ///< 0 letters, 1 space, 2 nature, 3 education

        bool operator==(const save&) const = default;
    };

    /// The best-wave leaderboard's id (configuration, not battle state).
    static std::string waveLeaderboard;
    /// The running battle (see state/battle_state.hpp for its process-start values).
    static BattleState battle;
    static save storage;

    /// Where the save record is kept. Null (the default): the preferences store of the
    /// current engine; with no engine either, SaveTheGame and LoadTheGame do nothing.
    /// Tests set it to a store of their own.
    static platform::Prefs* prefs;

    /// Writes `storage` whole under "save", replacing the previous text. A failed write
    /// leaves the previous text whole (the store logs it).
    static void SaveTheGame();
    /// Reads "save" into `storage` (the Arg holder's creation handler calls it once at
    /// start-up). Absent or empty: `storage` is left as it is. A file that is there but
    /// cannot be read leaves `storage` as it is too, and the store writes nothing over it
    /// this session (see platform/prefs.hpp). A JSON object replaces
    /// `storage`; its missing fields take the defaults and unusable ones are mended one by
    /// one (see ReadSaveRecord in state/save_json.hpp). A text that cannot be used whole (a
    /// value mended, one of the ten keys missing, or a key the game never writes) is
    /// first copied aside under a key of its own ("save.unreadable-<UTC>-<n>", see
    /// platform/set_aside.hpp) with one log line, and the player is told where, because the
    /// next save replaces it and would otherwise destroy the only copy of the player's
    /// progress. A later unusable text gets a copy of its own; the newest five are kept.
    static void LoadTheGame();
    /// How the save record is stored (platform/stored_record.hpp): key "save", no version.
    static const platform::RecordFormat<save> kSaveFormat;

    /// Every static back to its value at process start, `prefs` included (null).
    static void ResetToProcessStart();

    /// A fresh battle of `level` (0: not a finite level of the menu): 3 lives, coin level 1,
    /// nothing earned yet, and `start`'s spawn parameters. The hit streak carries over.
    static void StartBattle(const BattleStart& start, std::int32_t level = 0);

private:
    /// `prefs`, else the current engine's store, else null.
    static platform::Prefs* Store();
};
