#include "coach/typing_stats_store.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "coach/typing_stats_json.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"
#include "state/game_session.hpp"

namespace {

constexpr std::size_t kMendedNamed = 10;  // values named in the log line, at most

// Value by value: what could be read stays, in both languages; a text that needed mending
// is kept aside by the record (the next save writes the mended statistics over it).
platform::RecordReading<TypingStats> ReadStats(const std::string& text, int) {
    TypingStatsRead read = ReadTypingStats(text);
    if (!read.stats) return {std::nullopt, read.problem + "; starting empty"};
    if (read.mended.empty()) return {std::move(read.stats), ""};
    // Mended to nothing ("languages" of the wrong kind): no statistics at all.
    if (read.stats->languages.empty())
        return {std::nullopt,
                "has no usable statistics (" + read.mended.front() + "); starting empty"};
    std::string problem = "has unusable statistics: ";
    for (std::size_t i = 0; i < read.mended.size() && i < kMendedNamed; ++i)
        problem += (i == 0 ? "" : ", ") + read.mended[i];
    if (read.mended.size() > kMendedNamed)
        problem += " and " + std::to_string(read.mended.size() - kMendedNamed) + " more";
    return {std::move(read.stats), problem + "; the rest kept"};
}

std::string WriteStats(const TypingStats& stats, int) { return TypingStatsToJson(stats); }

}  // namespace

const platform::RecordFormat<TypingStats> TypingStatsStore::kFormat{
    kKey, TypingStats::kVersion, "typing statistics", ReadStats, WriteStats};

namespace {

// The statistics' part of the game session.
struct Kept {
    platform::Prefs* prefs = nullptr;  ///< null: the engine's
    TypingStats stats;
    bool loaded = false;
    bool keepStoredFile = false;  ///< the stored file could not be read: leave it be
};

Kept& K() { return GameSession::Part<Kept>(); }

platform::Prefs* Store() { return platform::Engine::PrefsOr(K().prefs); }

void Load() {
    Kept& k = K();
    k.loaded = true;
    k.stats = {};
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    const platform::StoredRecord record(*store, TypingStatsStore::kFormat);
    if (std::optional<TypingStats> read = record.Load()) k.stats = std::move(*read);
    // A file there but unreadable: the store has said so, once, and writes nothing over it.
    k.keepStoredFile = record.Protected();
}

void Save() {
    Kept& k = K();
    platform::Prefs* store = Store();
    if (store == nullptr || k.keepStoredFile) return;
    platform::StoredRecord(*store, TypingStatsStore::kFormat).Save(k.stats);
}

Kept& Loaded() {
    if (!K().loaded) Load();
    return K();
}

}  // namespace

void TypingStatsStore::UseStore(platform::Prefs* prefs) { K().prefs = prefs; }

const TypingStats& TypingStatsStore::Stats() { return Loaded().stats; }

void TypingStatsStore::RecordBattle(const std::string& language,
                                    const std::vector<KeyStroke>& strokes,
                                    const TypingFigures& figures, double battleSeconds) {
    Loaded().stats.AddBattle(language, strokes, figures, battleSeconds);
    Save();
}

void TypingStatsStore::ResetLanguage(const std::string& language) {
    Loaded().stats.languages.erase(language);
    Save();
}

void TypingStatsStore::Reset() { K() = Kept{}; }
