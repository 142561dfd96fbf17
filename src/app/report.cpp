/*
 * Collects facts while a run goes on and turns them into one JSON document. Attach records scene
 * loads and AddFrame feeds the frame times; Write joins these with what the engine, its audio, the
 * battle log, the typing meter and the log hold when it is called. A scene loaded before Attach is
 * not listed, and anything that happens after Write is missing from the file.
 */
#include "app/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "coach/typing_meter.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/output_file.hpp"
#include "state/battle_log.hpp"

using nlohmann::ordered_json;

void RunReport::Attach(platform::Engine& engine) {
    // The handler keeps `this` and a reference to the engine, so the report must stay at its
    // address for as long as the engine can load scenes.
    engine.onSceneLoaded = [this, &engine](const std::string& name) {
        scenes_.push_back({name, engine.time().time, engine.time().frameCount});
    };
}

void RunReport::AddFrame(double updateMicros, double drawMicros) {
    update_.Add(updateMicros);
    // A negative time means nothing was drawn; adding it would drag the draw percentiles down. The
    // update time is added for every frame, which is why framesSeen counts those.
    if (drawMicros >= 0) draw_.Add(drawMicros);
}

std::size_t RunReport::bytesHeld() const {
    // Capacity rather than size, because reserved room is memory held too.
    std::size_t bytes = scenes_.capacity() * sizeof(SceneVisit);
    for (const SceneVisit& s : scenes_) bytes += s.name.capacity();
    return bytes;
}

namespace {
// Rounds for the file only; the figures passed in stay exact. An accuracy of 0.93756 is written as
// 0.9376.
ordered_json TypingJson(const TypingFigures& t) {
    ordered_json perLetter = ordered_json::object();
    for (const auto& [letter, f] : t.perLetter)
        perLetter[letter] = {
            {"presses", f.presses},
            {"correct", f.correct},
            {"meanSecondsSincePreviousKey", std::round(f.MeanInterval() * 1000) / 1000}};
    ordered_json confusions = ordered_json::array();
    // Each confusion is an array of three, [expected, typed, count], not an object.
    for (const Confusion& c : t.confusions) confusions.push_back({c.expected, c.typed, c.count});
    return {{"lettersTyped", t.lettersTyped},
            {"correct", t.correct},
            {"wrong", t.wrong},
            {"misfires", t.misfires},
            {"accuracy", std::round(t.accuracy * 10000) / 10000},
            {"wpm", std::round(t.wpm * 10) / 10},
            {"typingSeconds", std::round(t.typingSeconds * 100) / 100},
            {"bestStreak", t.bestStreak},
            {"perLetter", perLetter},
            {"confusions", confusions}};
}

ordered_json Percentiles(const FrameTimes& t) {
    ordered_json out = ordered_json::object();
    // Without samples there are no percentiles, so the object stays empty.
    if (t.empty()) return out;
    auto round = [](double v) { return std::round(v * 10) / 10; };
    out["p50"] = round(t.Percentile(0.50));
    out["p90"] = round(t.Percentile(0.90));
    out["p99"] = round(t.Percentile(0.99));
    out["max"] = round(t.max());
    return out;
}
}  // namespace

bool RunReport::Write(const std::string& path, const platform::Engine& engine, std::uint64_t seed,
                      bool headless, double wallSeconds) const {
    // Needed for the calls to audio(); only played() and playCount() go through it.
    auto& eng = const_cast<platform::Engine&>(engine);
    ordered_json r;
    r["version"] = KEYSTRIKE_VERSION;
    r["seed"] = seed;
    r["headless"] = headless;
    r["gameSeconds"] = engine.time().time;
    r["wallSeconds"] = wallSeconds;
    r["frames"] = engine.time().frameCount;
    r["scenes"] = ordered_json::array();
    for (auto& s : scenes_)
        r["scenes"].push_back({{"name", s.name}, {"at", s.at}, {"frame", s.frame}});
    r["sounds"] = ordered_json::array();
    for (auto& s : eng.audio().played())
        r["sounds"].push_back({{"name", s.name}, {"group", s.group}, {"loop", s.loop},
                               {"muted", s.muted}, {"volume", s.volume}, {"at", s.at}});
    r["soundsPlayed"] = eng.audio().playCount();
    r["battles"] = ordered_json::array();
    for (std::size_t i = 0; i < BattleLog::battles().size(); ++i) {
        const BattleRecord& b = BattleLog::battles()[i];
        // A battle the run ended before its end: its figures so far.
        const bool live = i + 1 == BattleLog::battles().size() && !TypingMeter::battleOver();
        // Only the last battle can still be running: of three, that is i = 2. Once battleOver() is
        // true, it too takes the typing figures stored in its record.
        r["battles"].push_back({{"level", b.level},
                                {"infinityMode", b.infinityMode},
                                {"waveReached", b.waveReached},
                                {"gameOver", b.gameOver},
                                {"coinsInLevelAtGameOver", b.coinsInLevelAtGameOver},
                                {"coinsBanked", b.coinsBanked},
                                {"shellsFired", b.shellsFired},
                                {"hits", b.hits},
                                {"misses", b.misses},
                                {"misfires", b.misfires},
                                {"shipsDestroyed", b.shipsDestroyed},
                                {"livesLost", b.livesLost},
                                {"won", b.won},
                                {"coinsOnHud", b.coinsOnHud},
                                {"typing", TypingJson(live ? TypingMeter::Figures() : b.typing)}});
    }
    r["renderer"] = renderer_;
    r["frameTimeUs"] = {{"update", Percentiles(update_)}};
    // "draw" is left out when no frame was drawn, whereas "update" is there even when empty.
    if (!draw_.empty()) r["frameTimeUs"]["draw"] = Percentiles(draw_);
    r["liveObjects"] = engine.ObjectCount();
    r["pendingRoutines"] = engine.PendingRoutineCount();
    r["log"] = platform::Log::Lines();

    // With the replace handler, invalid UTF-8 in a name or log line becomes a replacement
    // character; the default handler would throw and the report would be lost.
    const std::string text = r.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
    std::string problem;
    if (!platform::WriteOutputFile(path, text, problem)) {
        std::fprintf(stderr, "keystrike: cannot write the report to %s: %s\n", path.c_str(),
                     problem.c_str());
        return false;
    }
    return true;
}
