// The battle state's process-start values, and saving and loading the save record.
#include "state/arg.hpp"

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "state/save_json.hpp"

namespace {

// Process-start values, shared by the definitions below and ResetToProcessStart.
// The leaderboard id is the one the game-services platform issued for the best wave.
constexpr const char* kWaveLeaderboard = "CgkI8K5t2qgYEAIQ";
constexpr std::int32_t kHealth = 3;
constexpr std::int32_t kHitsRow = 0;
constexpr std::int32_t kCoinLevel = 1;
constexpr bool kInfinityMode = false;
constexpr std::int32_t kWaveNum = 1;
constexpr std::int32_t kWordshipCount = 5;
constexpr std::int32_t kWordshipPackCount = 2;
constexpr float kSpawnTimer = 7.0f;
constexpr float kWordshipSpeed = 0.6f;
constexpr float kWordshipSpeedFactor = 0.1f;
// Not 0: a battle entered without a level start keeps what is there, 4000 at first.
constexpr std::int32_t kCoinsInLevel = 4000;

constexpr const char* kSaveKey = "save";
constexpr const char* kUnreadableKey = "save.unreadable";

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

}  // namespace

std::string Arg::waveLeaderboard = kWaveLeaderboard;
std::int32_t Arg::health = kHealth;
std::int32_t Arg::hitsRow = kHitsRow;
std::int32_t Arg::coinLevel = kCoinLevel;
bool Arg::infinityMode = kInfinityMode;
std::int32_t Arg::waveNum = kWaveNum;
std::int32_t Arg::wordshipCount = kWordshipCount;
std::int32_t Arg::wordshipPackCount = kWordshipPackCount;
float Arg::spawnTimer = kSpawnTimer;
float Arg::wordshipSpeed = kWordshipSpeed;
float Arg::wordshipSpeedFactor = kWordshipSpeedFactor;
std::int32_t Arg::coinsInLevel = kCoinsInLevel;
Arg::save Arg::storage{};
platform::Prefs* Arg::prefs = nullptr;

void Arg::StartBattle(const BattleStart& start) {
    health = 3;
    coinLevel = 1;
    coinsInLevel = 0;
    infinityMode = start.infinityMode;
    waveNum = start.waveNum;
    wordshipCount = start.wordshipCount;
    wordshipPackCount = start.wordshipPackCount;
    spawnTimer = start.spawnTimer;
    wordshipSpeed = start.wordshipSpeed;
    wordshipSpeedFactor = start.wordshipSpeedFactor;
}

void Arg::ResetToProcessStart() {
    waveLeaderboard = kWaveLeaderboard;
    health = kHealth;
    hitsRow = kHitsRow;
    coinLevel = kCoinLevel;
    infinityMode = kInfinityMode;
    waveNum = kWaveNum;
    wordshipCount = kWordshipCount;
    wordshipPackCount = kWordshipPackCount;
    spawnTimer = kSpawnTimer;
    wordshipSpeed = kWordshipSpeed;
    wordshipSpeedFactor = kWordshipSpeedFactor;
    coinsInLevel = kCoinsInLevel;
    storage = save{};
    prefs = nullptr;
}

platform::Prefs* Arg::Store() {
    if (prefs != nullptr) return prefs;
    if (platform::Engine::HasCurrent()) return &platform::Engine::Current().prefs();
    return nullptr;
}

void Arg::SaveTheGame() {
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    store->Set(kSaveKey, SaveRecordToJson(storage));
}

void Arg::LoadTheGame() {
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    const std::string text = store->GetString(kSaveKey);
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
    const bool kept = store->Set(kUnreadableKey, text);
    platform::Log::Write("save: stored record " + problem +
                         (kept ? "; copy kept under \"" + std::string(kUnreadableKey) + "\""
                               : "; no copy could be kept"));
}
