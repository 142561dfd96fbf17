// The process-start values of Arg's statics, and saving and loading the save record.
#include "state/arg.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"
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

platform::RecordReading<Arg::save> ReadSave(const std::string& text, int) {
    const SaveReadResult read = ReadSaveRecord(text);
    switch (read.outcome) {
        case SaveReadResult::Outcome::Empty:
            return {};
        case SaveReadResult::Outcome::Unreadable:
            return {std::nullopt, "is not JSON; defaults kept"};
        case SaveReadResult::Outcome::NotAnObject:
            return {std::nullopt, "is not a JSON object; defaults kept"};
        case SaveReadResult::Outcome::Record:
            break;
    }
    // The values that were read stay; the text is kept aside for what was not.
    if (!read.Mended()) return {read.record, ""};
    return {read.record, MendedParts(read)};
}

std::string WriteSave(const Arg::save& record, int) { return SaveRecordToJson(record); }

}  // namespace

// The save record carries no version: its ten keys are fixed.
const platform::RecordFormat<Arg::save> Arg::kSaveFormat{kSaveKey, 0, "save", ReadSave, WriteSave};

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
    if (platform::Prefs* store = Store()) platform::StoredRecord(*store, kSaveFormat).Save(storage);
}

void Arg::LoadTheGame() {
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    // Absent, set aside, unreadable and left alone, or unusable whole: `storage` stays.
    if (std::optional<save> read = platform::StoredRecord(*store, kSaveFormat).Load())
        storage = *read;
}
