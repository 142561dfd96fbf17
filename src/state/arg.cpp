// The process-start values of Arg's statics, and saving and loading the save record.
#include "state/arg.hpp"

#include <optional>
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

// Keys for the log line: a key not of the game's may hold any text, so it is cut short and
// its control characters shown as '?'.
std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        std::string shown = k.substr(0, 40);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        out += (out.empty() ? "\"" : ", \"") + shown + "\"";
    }
    return out;
}

// Where the copy kept under `key` is, for the log: its file, when the store has files.
std::string Where(const platform::Prefs& store, const std::string& key) {
    return store.inMemory() ? "" : " (" + store.PathOf(key) + ")";
}

// What made a record that was read not the one the game writes.
std::string MendedParts(const SaveReadResult& read) {
    std::vector<std::string> parts;
    if (!read.rejectedKeys.empty())
        parts.push_back("has unusable " + JoinKeys(read.rejectedKeys) + " (defaults taken)");
    if (!read.missingKeys.empty())
        parts.push_back("lacks " + JoinKeys(read.missingKeys) + " (defaults taken)");
    if (!read.unknownKeys.empty())
        parts.push_back("has keys the game never writes, " + JoinKeys(read.unknownKeys) +
                        " (not read)");
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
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
            // The values that were read stay; the text is kept for what was not.
            storage = read.record;
            if (!read.Mended()) return;
            problem = MendedParts(read);
            break;
    }
    // The next save replaces the stored text: keep the only copy of what could not be read.
    const std::optional<std::string> aside = store->KeepAside(kSaveKey, text);
    platform::Log::Write("save: stored record " + problem +
                         (aside ? "; copy kept under \"" + *aside + "\"" + Where(*store, *aside)
                                : "; no copy could be kept"));
}
