#include "coach/typing_stats_store.hpp"

#include "coach/typing_stats_json.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"

namespace {

platform::RecordReading<TypingStats> ReadStats(const std::string& text, int) {
    std::string problem;
    std::optional<TypingStats> stats = TypingStatsFromJson(text, problem);
    if (!stats) problem += "; starting empty";
    return {std::move(stats), problem};
}

std::string WriteStats(const TypingStats& stats, int) { return TypingStatsToJson(stats); }

}  // namespace

const platform::RecordFormat<TypingStats> TypingStatsStore::kFormat{
    kKey, TypingStats::kVersion, "typing statistics", ReadStats, WriteStats};

platform::Prefs* TypingStatsStore::prefs = nullptr;
TypingStats TypingStatsStore::stats_;
bool TypingStatsStore::loaded_ = false;
bool TypingStatsStore::keepStoredFile_ = false;

platform::Prefs* TypingStatsStore::Store() { return platform::Engine::PrefsOr(prefs); }

void TypingStatsStore::Load() {
    loaded_ = true;
    stats_ = {};
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    const platform::StoredRecord record(*store, kFormat);
    if (std::optional<TypingStats> read = record.Load()) stats_ = std::move(*read);
    // A file there but unreadable: the store has said so, once, and writes nothing over it.
    keepStoredFile_ = record.Protected();
}

void TypingStatsStore::Save() {
    platform::Prefs* store = Store();
    if (store == nullptr || keepStoredFile_) return;
    platform::StoredRecord(*store, kFormat).Save(stats_);
}

const TypingStats& TypingStatsStore::Stats() {
    if (!loaded_) Load();
    return stats_;
}

void TypingStatsStore::RecordBattle(const std::string& language,
                                    const std::vector<KeyStroke>& strokes,
                                    const TypingFigures& figures, double battleSeconds) {
    if (!loaded_) Load();
    stats_.AddBattle(language, strokes, figures, battleSeconds);
    Save();
}

void TypingStatsStore::ResetLanguage(const std::string& language) {
    if (!loaded_) Load();
    stats_.languages.erase(language);
    Save();
}

void TypingStatsStore::Reset() {
    prefs = nullptr;
    stats_ = {};
    loaded_ = false;
    keepStoredFile_ = false;
}
