/*
 * Keeps the best wave and speed of each mode as one JSON text in the preferences. Parse is lenient
 * about single fields and gives nullopt only when the text is no JSON object. Read then falls back
 * to empty records, while Record copies the text aside first, merges the battle into what was
 * stored and writes the whole document again.
 */
#include "state/mode_records.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace {

using Json = nlohmann::ordered_json;
constexpr int kHighestLevel = 1000;
constexpr int kHighestWave = 1000000;

// A missing or mistyped field keeps its 0, so one bad value does not cost the mode its other
// record. Waves are clamped to 0…1000000 and speeds capped at 1000, the same limits Record
// applies.
ModeBest BestOf(const Json& item) {
    ModeBest best;
    if (!item.is_object()) return best;
    if (auto w = item.find("bestWave"); w != item.end() && w->is_number_integer())
        best.bestWave =
            static_cast<int>(std::clamp<std::int64_t>(w->get<std::int64_t>(), 0, kHighestWave));
    if (auto s = item.find("bestWpm"); s != item.end() && s->is_number()) {
        const double v = s->get<double>();
        if (std::isfinite(v) && v > 0) best.bestWpm = std::min(v, 1000.0);
    }
    return best;
}

std::optional<ModeRecords> Parse(const std::string& text) {
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    ModeRecords r;
    if (auto levels = doc.find("levels"); levels != doc.end() && levels->is_object()) {
        for (const auto& [key, item] : levels->items()) {
            char* end = nullptr;
            const long n = std::strtol(key.c_str(), &end, 10);
            // strtol leaves `end` at the first character it could not use, so "" and "3x" are
            // skipped, as are "0" and "1001", which are out of range.
            if (end == key.c_str() || *end != '\0' || n < 1 || n > kHighestLevel) continue;
            r.levels[static_cast<int>(n)] = BestOf(item);
        }
    }
    if (auto endless = doc.find("endless"); endless != doc.end()) r.endless = BestOf(*endless);
    return r;
}

Json Item(const ModeBest& b) {
    Json item = Json::object();
    item["bestWave"] = b.bestWave;
    // Speeds are stored to one decimal: 38.46 becomes 38.5, and later battles are compared with
    // that.
    item["bestWpm"] = std::round(b.bestWpm * 10) / 10;
    return item;
}

}  // namespace

ModeRecords ModeRecords::Read(const platform::Prefs& prefs) {
    const std::string text = prefs.GetString(kKey);
    if (text.empty()) return {};
    return Parse(text).value_or(ModeRecords{});
}

bool ModeRecords::Record(platform::Prefs& prefs, int level, bool endlessMode, int waveReached,
                         double wpm) {
    if (!endlessMode && (level < 1 || level > kHighestLevel)) return false;
    const std::string text = prefs.GetString(kKey);
    ModeRecords r;
    if (!text.empty()) {
        if (auto stored = Parse(text)) {
            r = std::move(*stored);
        } else {
            const std::optional<std::string> aside = prefs.KeepAside(kKey, text);
            if (!aside) {
                platform::Log::Write(
                    "records: stored text unreadable and no copy could be kept; left alone");
                return false;
            }
            platform::Log::Write("records: stored text unreadable; copy kept under \"" + *aside +
                                 "\"");
        }
    }
    // A reference into `r`, so that raising it changes what is written below; operator[] makes a
    // zeroed entry for a level not yet recorded.
    ModeBest& best = endlessMode ? r.endless : r.levels[level];
    // Taken before the best is raised. It concerns the wave alone: a faster battle at the same
    // wave is stored, yet the result is false.
    const bool higher = waveReached > best.bestWave;
    const ModeBest before = best;
    best.bestWave = std::max(best.bestWave, std::clamp(waveReached, 0, kHighestWave));
    if (std::isfinite(wpm)) best.bestWpm = std::max(best.bestWpm, std::min(wpm, 1000.0));
    if (best == before) return false;
    Json doc = Json::object();
    doc["version"] = 1;
    doc["levels"] = Json::object();
    for (const auto& [n, b] : r.levels) doc["levels"][std::to_string(n)] = Item(b);
    doc["endless"] = Item(r.endless);
    prefs.Set(kKey, doc.dump());
    return higher;
}

// With the board id "waves", level 3 gives "waves-level3" and the endless battle "waves-endless",
// whatever its level.
std::string ModeRecords::LeaderboardOf(const std::string& waveBoard, int level, bool endlessMode) {
    return waveBoard + (endlessMode ? "-endless" : "-level" + std::to_string(level));
}
