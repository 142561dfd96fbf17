// Which finite levels the player has cleared: a JSON text of its own under the prefs key
// "cleared", {"levels": [1, 3]}, beside the save record (which never gains a key). A text
// that cannot be read is copied aside ("cleared.unreadable-<UTC>-<n>", told to the player)
// before the next mark replaces it.
#pragma once

#include <set>

namespace platform {
class Prefs;
}

namespace cleared_levels {

inline constexpr const char* kKey = "cleared";

/// The cleared levels stored in `prefs`; entries that are not level numbers are skipped.
std::set<int> Read(const platform::Prefs& prefs);
/// Adds `level` (1 or more) to the stored set; nothing when it is there already.
void MarkCleared(platform::Prefs& prefs, int level);

}  // namespace cleared_levels
