/*
 * Keeps one process-wide copy of the typing statistics in memory and mirrors it to a prefs key.
 * The public calls that use the statistics load them first if needed; those that change them then
 * write the whole text again. Without a store the figures still work, but last only as long as the
 * process.
 */
#include "coach/typing_stats_store.hpp"

#include <filesystem>

#include "coach/typing_stats_json.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"

platform::Prefs* TypingStatsStore::prefs = nullptr;
TypingStats TypingStatsStore::stats_;
bool TypingStatsStore::loaded_ = false;
bool TypingStatsStore::keepStoredFile_ = false;

platform::Prefs* TypingStatsStore::Store() { return platform::Engine::PrefsOr(prefs); }

void TypingStatsStore::Load() {
    // Set before anything can fail, so a missing store or bad text is met once and not at each
    // call.
    loaded_ = true;
    stats_ = {};
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    const platform::Prefs::Stored stored = store->Load(kKey);
    if (stored.status == platform::Prefs::Stored::Status::Unreadable) {
        // The store has said so, once, and writes nothing over it this session.
        keepStoredFile_ = true;
        return;
    }
    if (stored.status != platform::Prefs::Stored::Status::Text) return;  // absent, set aside
    const std::string* text = &stored.text;
    if (text->empty()) return;
    std::string problem;
    if (std::optional<TypingStats> read = TypingStatsFromJson(*text, problem)) {
        stats_ = std::move(*read);
        return;
    }
    // The next battle's end replaces the stored text: keep the only copy of what was there.
    const std::string aside = platform::Prefs::AsideKeyOf(kKey);
    // Copied now, while the stored text is still intact, since the next Save writes over kKey.
    const bool kept = store->Set(aside, *text);
    platform::Log::Write(
        "typing statistics: stored text " + problem + "; starting empty" +
        (kept ? "; copy kept under \"" + aside + "\"" : "; no copy could be kept"));
}

void TypingStatsStore::Save() {
    platform::Prefs* store = Store();
    // After an unreadable load, changes stay in memory only.
    if (store == nullptr || keepStoredFile_) return;
    store->Set(kKey, TypingStatsToJson(stats_));
}

const TypingStats& TypingStatsStore::Stats() {
    if (!loaded_) Load();
    return stats_;
}

void TypingStatsStore::RecordBattle(const std::string& language,
                                    const std::vector<KeyStroke>& strokes,
                                    const TypingFigures& figures, double battleSeconds) {
    // Loading must come first: otherwise the battle would be added to empty statistics, and Save
    // would replace the stored ones with them.
    if (!loaded_) Load();
    stats_.AddBattle(language, strokes, figures, battleSeconds);
    Save();
}

void TypingStatsStore::ResetLanguage(const std::string& language) {
    if (!loaded_) Load();
    stats_.languages.erase(language);
    Save();
}

// Touches memory only. The stored text stays, and the next use reads it again through whichever
// store is then in force.
void TypingStatsStore::Reset() {
    prefs = nullptr;
    stats_ = {};
    loaded_ = false;
    keepStoredFile_ = false;
}
