#include "battle/battle_setup.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "battle/lose_panel_ui.hpp"
#include "battle/ship_word_draw.hpp"
#include "platform/durable_file.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/output_file.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "words/chosen_word_list.hpp"
#include "words/word_storage.hpp"

std::optional<BattleInputs> BattleSetup::current_;
std::vector<std::string> BattleSetup::words_;
bool BattleSetup::running_ = false;
bool BattleSetup::watching_ = false;
std::uint64_t BattleSetup::startStep_ = 0;
std::uint64_t BattleSetup::trace_ = 0;
std::vector<replay::Event> BattleSetup::events_;
std::string BattleSetup::lastReplay_;
replay::Outcome BattleSetup::lastOutcome_;
std::string BattleSetup::recordPath;
bool BattleSetup::recordFailed = false;

namespace {
constexpr std::size_t kReplaysKept = 20;
constexpr const char* kBestName = "best-wave.ksr";

// `<data>/replays/NNNNNN.ksr`, numbered on; the oldest beyond the last 20 go.
void KeepReplay(const std::string& dataDir, const std::string& bytes) {
    if (dataDir.empty()) return;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dataDir) / "replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<std::pair<unsigned long, fs::path>> kept;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != 10 || name.substr(6) != ".ksr") continue;
        if (!std::all_of(name.begin(), name.begin() + 6,
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        kept.emplace_back(std::stoul(name.substr(0, 6)), entry.path());
    }
    std::sort(kept.begin(), kept.end());
    const unsigned long next = kept.empty() ? 1 : (kept.back().first % 999999) + 1;
    char name[16];
    std::snprintf(name, sizeof name, "%06lu.ksr", next);
    std::string problem;
    if (!platform::WriteFileDurably((folder / name).string(), bytes, problem)) {
        platform::Log::Write("replays: " + std::string(name) + " not written: " + problem);
        return;
    }
    while (kept.size() + 1 > kReplaysKept) {
        fs::remove(kept.front().second, ec);
        kept.erase(kept.begin());
    }
}
}  // namespace
std::optional<BattleInputs> BattleSetup::next_;
std::vector<std::string> BattleSetup::nextWords_;

bool BattleSetup::Begin(platform::Engine& engine) {
    watching_ = next_.has_value();
    startStep_ = engine.time().fixedStepCount;
    trace_ = 0xcbf29ce484222325ull;
    events_.clear();
    if (next_) {
        current_ = std::move(next_);
        words_ = std::move(nextWords_);
        next_.reset();
        nextWords_.clear();
    } else {
        BattleInputs in;
        in.seed = engine.seedRandom().NextU64();
        in.start = Arg::battle;
        in.language = Arg::storage.language.stored();
        in.builtInList = Arg::storage.indexOfDictionary;
        ChosenWordList::Recheck();  // the player may have removed the file since
        if (const auto* own = ChosenWordList::Words(Arg::storage.language.Shown())) {
            in.playerListId = ChosenWordList::id();
            in.playerListHash = HashOf(*own);
            words_ = *own;
        } else {
            words_ = WordStorage::ReturnDictionary(in.builtInList);
        }
        in.practised = PractisedLetters();
        current_ = std::move(in);
    }
    running_ = true;
    engine.random().Seed(current_->seed);
    return !words_.empty() || current_->playerListId.empty();
}

std::uint64_t BattleSetup::StepsPlayed(const platform::Engine& engine) {
    return engine.time().fixedStepCount - startStep_;
}

void BattleSetup::Trace(float x, float y) {
    if (!running_) return;
    std::uint32_t bits[2];
    std::memcpy(&bits[0], &x, sizeof x);
    std::memcpy(&bits[1], &y, sizeof y);
    for (std::uint32_t b : bits)
        for (int i = 0; i < 4; ++i) {
            trace_ ^= (b >> (8 * i)) & 0xFF;
            trace_ *= 0x100000001b3ull;
        }
}

void BattleSetup::Record(platform::Engine& engine, replay::Event::Kind kind,
                         const std::string& letter) {
    if (!running_ || watching_) return;
    events_.push_back({engine.time().fixedStepCount - startStep_, kind, letter});
}

void BattleSetup::Finish(platform::Engine& engine, bool gameOver) {
    if (!running_) return;
    running_ = false;
    const bool watched = watching_;
    replay::Replay r;
    r.gameVersion = KEYSTRIKE_VERSION;
    r.player = engine.services().playerId;
    r.inputs = *current_;
    r.events = std::move(events_);
    events_.clear();
    const BattleRecord& b = BattleLog::Current();
    replay::Outcome& o = r.outcome;
    o.steps = engine.time().fixedStepCount - startStep_;
    o.waves = Arg::battle.waveNum;
    o.lives = Arg::battle.health;
    o.shipsDestroyed = b.shipsDestroyed;
    o.hits = b.hits;
    o.misses = b.misses;
    o.misfires = b.misfires;
    o.shellsFired = b.shellsFired;
    o.coins = Arg::battle.coinsInLevel;
    o.gameOver = gameOver;
    o.won = Arg::battle.won;
    o.trace = trace_;
    lastReplay_ = replay::Encode(r);
    lastOutcome_ = o;
    if (watched) return;
    const std::string dataDir = engine.prefs().dataDir();
    KeepReplay(dataDir, lastReplay_);
    if (!recordPath.empty()) {
        std::string problem;
        if (!platform::WriteOutputFile(recordPath, lastReplay_, problem)) {
            std::fprintf(stderr, "keystrike: %s\n", problem.c_str());
            recordFailed = true;
        }
    }
    // A new best wave, told once as the battle that reached it ends; only waves opened
    // in the battle count, not the one it started on.
    if (Arg::storage.waveRecord < Arg::battle.waveNum &&
        Arg::battle.waveNum > r.inputs.start.waveNum) {
        engine.services().ReportScore(static_cast<std::int64_t>(Arg::battle.waveNum),
                                      Arg::waveLeaderboard, [](bool) {});
        Arg::storage.waveRecord = Arg::battle.waveNum;
        Arg::SaveTheGame();
        LosePanelUI::record = true;
        if (!dataDir.empty()) {
            std::string problem;
            const std::string best =
                (std::filesystem::path(dataDir) / "replays" / kBestName).string();
            if (!platform::WriteFileDurably(best, lastReplay_, problem))
                platform::Log::Write("replays: the best wave's replay not written: " + problem);
        }
    }
}

void BattleSetup::PlayNext(BattleInputs inputs, std::vector<std::string> words) {
    watching_ = true;
    next_ = std::move(inputs);
    nextWords_ = std::move(words);
}

std::uint64_t BattleSetup::HashOf(const std::vector<std::string>& words) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (const std::string& w : words) {
        for (char c : w) add(static_cast<unsigned char>(c));
        add('\n');
    }
    return h;
}

void BattleSetup::Reset() {
    running_ = false;
    watching_ = false;
    events_.clear();
    lastReplay_.clear();
    recordPath.clear();
    recordFailed = false;
    current_.reset();
    words_.clear();
    next_.reset();
    nextWords_.clear();
}
