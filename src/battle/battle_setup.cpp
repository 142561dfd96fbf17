/*
 * Carries a battle from its fixed inputs to its stored replay. Begin takes the inputs either from
 * PlayNext or from the game's present state and seeds the rules' random stream; while the battle
 * runs, Record, RecordChoice and Trace gather events and a running hash; Finish packs them with
 * the outcome and then saves and reports them. They share one Setup in the game session, and its
 * running flag makes the gathering calls and Finish do nothing outside a battle.
 */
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
#include "state/board_key.hpp"
#include "state/game_session.hpp"
#include "words/chosen_word_list.hpp"
#include "words/word_storage.hpp"

namespace {

// The battle's part of the game session.
struct Setup {
    // Stays filled after the battle ends, which is what Last returns; Current hides it through the
    // running flag.
    std::optional<BattleInputs> current;
    bool running = false;
    std::vector<std::string> words;
    // What the next battle plays with (a replay), from PlayNext.
    std::optional<BattleInputs> next;
    std::vector<std::string> nextWords;
    bool watching = false;
    // The engine's step count as the battle began. Steps in the replay are counted from here, so
    // they do not depend on how long the game ran before.
    std::uint64_t startStep = 0;
    std::uint64_t trace = 0;
    std::vector<replay::Event> events;
    std::string lastReplay;
    replay::Outcome lastOutcome;
    std::string recordPath;
    bool recordFailed = false;
};

Setup& S() { return GameSession::Part<Setup>(); }

// Current returns a reference, so the empty answer needs an object that outlives the call.
const std::optional<BattleInputs> kNone;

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
        // Six digits and ".ksr" make ten characters. Other names, the best wave's replay among
        // them, are neither counted nor removed, and the digit check below keeps stoul from
        // throwing.
        if (name.size() != 10 || name.substr(6) != ".ksr") continue;
        if (!std::all_of(name.begin(), name.begin() + 6,
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        kept.emplace_back(std::stoul(name.substr(0, 6)), entry.path());
    }
    std::sort(kept.begin(), kept.end());
    // One above the highest number kept: 42 after 41, and 1 in an empty folder.
    const unsigned long next = kept.empty() ? 1 : (kept.back().first % 999999) + 1;
    char name[16];
    std::snprintf(name, sizeof name, "%06lu.ksr", next);
    std::string problem;
    // The new replay is written before an old one is removed, so a failed write costs none of
    // those kept.
    if (!platform::WriteFileDurably((folder / name).string(), bytes, problem)) {
        platform::Log::Write("replays: " + std::string(name) + " not written: " + problem);
        return;
    }
    // The list does not hold the file just written, hence the + 1: with 20 found, 21 is over the
    // limit and the lowest number goes.
    while (kept.size() + 1 > kReplaysKept) {
        fs::remove(kept.front().second, ec);
        kept.erase(kept.begin());
    }
}
}  // namespace

bool BattleSetup::Begin(platform::Engine& engine) {
    Setup& s = S();
    // Read before the handed inputs are taken below, since that empties them.
    s.watching = s.next.has_value();
    s.startStep = engine.time().fixedStepCount;
    s.trace = 0xcbf29ce484222325ull;
    s.events.clear();
    if (s.next) {
        s.current = std::move(s.next);
        s.words = std::move(s.nextWords);
        // A moved-from optional still holds a value; without the reset the following battle would
        // be taken for a replay too.
        s.next.reset();
        s.nextWords.clear();
        Arg::battle = s.current->start;  // a replay's battle starts as the recorded one did
    } else {
        BattleInputs in;
        in.seed = engine.seedRandom().NextU64();
        // A copy: the rules go on changing Arg::battle, while the replay needs the state the
        // battle started from.
        in.start = Arg::battle;
        in.language = Arg::storage.language.stored();
        in.builtInList = Arg::storage.indexOfDictionary;
        ChosenWordList::Recheck();  // the player may have removed the file since
        if (const auto* own = ChosenWordList::Words(Arg::storage.language.Shown())) {
            in.playerListId = ChosenWordList::id();
            // The list is known by its content as well as its id, so an edited list can be told
            // from the recorded one.
            in.playerListHash = HashOf(*own);
            s.words = *own;
        } else {
            s.words = WordStorage::ReturnDictionary(in.builtInList);
        }
        in.practised = PractisedLetters();
        s.current = std::move(in);
    }
    s.running = true;
    // Both branches meet here, so a replay draws the same random numbers as the recorded battle as
    // long as the rules draw in the same order.
    engine.random().Seed(s.current->seed);
    return !s.words.empty() || s.current->playerListId.empty();
}

// Only stops the battle: no replay is closed, and the inputs and words stay readable.
void BattleSetup::End() { S().running = false; }

const std::optional<BattleInputs>& BattleSetup::Current() {
    const Setup& s = S();
    return s.running ? s.current : kNone;
}

const std::optional<BattleInputs>& BattleSetup::Last() { return S().current; }

const std::vector<std::string>& BattleSetup::Words() { return S().words; }

bool BattleSetup::watching() { return S().watching; }

const std::string& BattleSetup::LastReplay() { return S().lastReplay; }

const replay::Outcome& BattleSetup::LastOutcome() { return S().lastOutcome; }

void BattleSetup::RecordTo(const std::string& path) { S().recordPath = path; }

bool BattleSetup::RecordFailed() { return S().recordFailed; }

std::uint64_t BattleSetup::StepsPlayed(const platform::Engine& engine) {
    return engine.time().fixedStepCount - S().startStep;
}

void BattleSetup::Trace(float x, float y) {
    Setup& s = S();
    if (!s.running) return;
    // The exact bits are hashed, so a difference in the last bit of a position already changes the
    // trace.
    std::uint32_t bits[2];
    std::memcpy(&bits[0], &x, sizeof x);
    std::memcpy(&bits[1], &y, sizeof y);
    for (std::uint32_t b : bits)
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the low byte first whatever the machine's byte order. The hash
            // depends on order, so ships must be traced in the same order in a replay.
            s.trace ^= (b >> (8 * i)) & 0xFF;
            s.trace *= 0x100000001b3ull;
        }
}

void BattleSetup::Record(platform::Engine& engine, replay::Event::Kind kind,
                         const std::string& letter) {
    Setup& s = S();
    // A watched replay already has its events; they are not recorded a second time.
    if (!s.running || s.watching) return;
    s.events.push_back({engine.time().fixedStepCount - s.startStep, kind, letter});
}

void BattleSetup::RecordChoice(platform::Engine& engine, std::uint32_t ship) {
    Setup& s = S();
    if (!s.running || s.watching) return;
    replay::Event e{engine.time().fixedStepCount - s.startStep, replay::Event::Kind::Choose, ""};
    e.ship = ship;
    s.events.push_back(std::move(e));
}

void BattleSetup::Finish(platform::Engine& engine, bool gameOver) {
    Setup& s = S();
    if (!s.running) return;
    // Cleared at once, so a second Finish for the same battle returns above and nothing is saved
    // or reported twice.
    s.running = false;
    const bool watched = s.watching;
    replay::Replay r;
    r.gameVersion = KEYSTRIKE_VERSION;
    r.player = engine.services().playerId;
    r.inputs = *s.current;
    r.events = std::move(s.events);
    s.events.clear();
    const BattleRecord& b = BattleLog::Current();
    // A reference into the replay: the outcome must be filled in before Encode below.
    replay::Outcome& o = r.outcome;
    o.steps = engine.time().fixedStepCount - s.startStep;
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
    o.trace = s.trace;
    s.lastReplay = replay::Encode(r);
    s.lastOutcome = o;
    // A watched battle has its replay and outcome set for reading, but goes no further: no files,
    // boards or record.
    if (watched) return;
    const std::string dataDir = engine.prefs().dataDir();
    KeepReplay(dataDir, s.lastReplay);
    if (!s.recordPath.empty()) {
        std::string problem;
        if (!platform::WriteOutputFile(s.recordPath, s.lastReplay, problem)) {
            std::fprintf(stderr, "keystrike: %s\n", problem.c_str());
            // Nothing here clears this again, so one failed write still shows after later ones
            // succeed.
            s.recordFailed = true;
        }
    }
    // Every battle of the player's own goes to the online boards, practice or not (the
    // service verifies a practice run but does not rank it); the training and battles on
    // the player's own word list do not: the service cannot replay a list it has not got.
    if (!Arg::battle.training && r.inputs.playerListId.empty()) {
        // Inputs that belong to no board give an empty result, and nothing is submitted.
        if (const auto board = boards::BoardOf(r.inputs))
            engine.services().SubmitRun({board->Text(), static_cast<std::int64_t>(o.waves),
                                         !r.inputs.practised.empty(), s.lastReplay});
    }
    // A new best wave, told once as the battle that reached it ends; only waves opened
    // in the battle count, not the one it started on; the training's waves are no record.
    if (!Arg::battle.training && Arg::storage.waveRecord < Arg::battle.waveNum &&
        Arg::battle.waveNum > r.inputs.start.waveNum) {
        // With a record of 12, a battle begun on wave 10 and ended on 13 gets here; one begun on
        // 13 and lost there does not.
        engine.services().ReportScore(static_cast<std::int64_t>(Arg::battle.waveNum),
                                      Arg::waveLeaderboard, [](bool) {});
        // Raising the stored record is what keeps the same wave from being reported again.
        Arg::storage.waveRecord = Arg::battle.waveNum;
        Arg::SaveTheGame();
        LosePanelUI::record = true;
        if (!dataDir.empty()) {
            std::string problem;
            const std::string best =
                (std::filesystem::path(dataDir) / "replays" / kBestName).string();
            if (!platform::WriteFileDurably(best, s.lastReplay, problem))
                platform::Log::Write("replays: the best wave's replay not written: " + problem);
        }
    }
}

void BattleSetup::PlayNext(BattleInputs inputs, std::vector<std::string> words) {
    Setup& s = S();
    // Set here and not first in Begin, so a battle still running is no longer recorded or banked
    // from this call on.
    s.watching = true;
    s.next = std::move(inputs);
    s.nextWords = std::move(words);
}

std::uint64_t BattleSetup::HashOf(const std::vector<std::string>& words) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (const std::string& w : words) {
        for (char c : w) add(static_cast<unsigned char>(c));
        // The end mark keeps word borders in the hash: "ab", "c" and "a", "bc" would otherwise
        // give the same value.
        add('\n');
    }
    return h;
}
