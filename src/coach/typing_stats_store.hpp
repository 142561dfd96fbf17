// Where the typing statistics live: the prefs key "typing", one JSON text (see
// typing_stats_json.hpp), read at first use and written whole, durably, once at the end of
// each battle (and when the player resets them). The text is read value by value and
// language by language (ReadTypingStats): one bad value costs that value only. A text that
// could not be used whole is first kept aside ("typing.unreadable-<UTC>-<n>", the player
// told where) with one log line; what was read stays, and a text that is no statistics at
// all (not JSON, another version) starts them empty. A file that is there but cannot be
// read is never overwritten in that session.
#pragma once

#include <string>
#include <vector>

#include "coach/typing_stats.hpp"

namespace platform {
class Prefs;
template <class T>
struct RecordFormat;
}  // namespace platform

class TypingStatsStore {
public:
    static constexpr const char* kKey = "typing";
    static const platform::RecordFormat<TypingStats> kFormat;

    /// The store used this session; null (the default): the current engine's.
    static void UseStore(platform::Prefs* prefs);

    /// The statistics, read at the first call.
    static const TypingStats& Stats();
    /// Adds a battle that has just ended and writes the statistics.
    static void RecordBattle(const std::string& language, const std::vector<KeyStroke>& strokes,
                             const TypingFigures& figures, double battleSeconds);
    /// Forgets everything of `language` and writes the statistics.
    static void ResetLanguage(const std::string& language);
    /// This session's part starts over: nothing read yet, the engine's store.
    static void Reset();
};
