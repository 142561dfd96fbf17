// The process-start values of Arg's statics, and saving and loading the save record.
#include "state/arg.hpp"

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "state/save_json.hpp"

namespace {

// The leaderboard id is the one the game-services platform issued for the best wave.
constexpr const char* kWaveLeaderboard = "CgkI8K5t2qgYEAIQ";

constexpr const char* kSaveKey = "save";

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

}  // namespace

std::string Arg::waveLeaderboard = kWaveLeaderboard;
BattleState Arg::battle{};
Arg::save Arg::storage{};
platform::Prefs* Arg::prefs = nullptr;

void Arg::StartBattle(const BattleStart& start, std::int32_t level) {
    battle = BattleState::Fresh(start, battle);
    battle.level = level;
}

void Arg::ResetToProcessStart() {
    waveLeaderboard = kWaveLeaderboard;
    battle = BattleState{};
    storage = save{};
    prefs = nullptr;
}

platform::Prefs* Arg::Store() { return platform::Engine::PrefsOr(prefs); }

void Arg::SaveTheGame() {
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    store->Set(kSaveKey, SaveRecordToJson(storage));
}

void Arg::LoadTheGame() {
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    const platform::Prefs::Stored stored = store->Load(kSaveKey);
    // Absent, set aside, or unreadable and left alone (the store has said so): defaults.
    if (stored.status != platform::Prefs::Stored::Status::Text) return;
    const std::string& text = stored.text;
    const SaveReadResult read = ReadSaveRecord(text);
    std::string problem;
    switch (read.outcome) {
        case SaveReadResult::Outcome::Empty:
            return;
        case SaveReadResult::Outcome::Unreadable:
            problem = "is not JSON; defaults kept";
            break;
        case SaveReadResult::Outcome::NotAnObject:
            problem = "is not a JSON object; defaults kept";
            break;
        case SaveReadResult::Outcome::Record:
            storage = read.record;
            if (read.rejectedKeys.empty()) return;
            problem = "has unusable " + JoinKeys(read.rejectedKeys) + "; defaults taken for them";
            break;
    }
    // The next save replaces the stored text: keep the only copy of what could not be read.
    const std::string aside = platform::Prefs::AsideKeyOf(kSaveKey);
    const bool kept = store->Set(aside, text);
    platform::Log::Write(
        "save: stored record " + problem +
        (kept ? "; copy kept under \"" + aside + "\"" : "; no copy could be kept"));
}
