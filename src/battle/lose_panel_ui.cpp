/*
 * Closes a battle on screen: it settles the win, banks the coins, updates the records and fills
 * the labels from the shared battle state. The panel is first shown when the scene is created,
 * before OnStart, so started() is false and that show counts as no battle's end. OnStart then
 * keeps the start parameters and hides the panel. A later show runs OnAppear as the end of the
 * battle, and Restart and NextLevel work from the kept parameters.
 */
#include "battle/lose_panel_ui.hpp"

#include <string>

#include "battle/battle_setup.hpp"
#include "coach/typing_line.hpp"
#include "coach/typing_meter.hpp"
#include "coach/typing_stats_store.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/cleared_levels.hpp"
#include "state/levels.hpp"
#include "state/mode_records.hpp"
#include "state/saturating.hpp"
#include "state/texts.hpp"

using namespace platform;

bool LosePanelUI::record = false;

// Levels count from 1, and 0 stands for no next level. With N levels, N - 1 gives N, while N
// itself and any value below 1 give 0.
std::int32_t LosePanelUI::LevelAfter(std::int32_t level) {
    return level >= 1 && level < static_cast<std::int32_t>(kLevels.size()) ? level + 1 : 0;
}

void LosePanelUI::OnAppear() {
    // The show at the scene's creation is no battle's end.
    const BattleState& battle = Arg::battle;
    // Kept in a member because ShowTexts reads it below and NextLevel tests it when the button is
    // pressed.
    won_ = started() && battle.won;
    ShowTexts();
    // This has to run before ShowModeBest, which hides its line while the marker is active. The
    // flag is static and outlives the scene, so it is cleared here or the next battle's panel
    // would show the marker too.
    if (record) {
        if (auto* marker = recordObj.get()) marker->SetActive(true);
        record = false;
    }
    // A won training offers level 1.
    const bool offerNext = won_ && (battle.training || LevelAfter(battle.level) > 0);
    if (auto* buttons = nextLevelButtons.get()) buttons->SetActive(offerNext);
    if (auto* buttons = endButtons.get()) buttons->SetActive(!offerNext);
    // A replay watched earns nothing and clears nothing.
    const bool own = !BattleSetup::watching();
    if (own && won_ && battle.level > 0)
        cleared_levels::MarkCleared(engine().prefs(), battle.level);
    // Banked every time the panel shows: 0 at a battle's start, the earnings at its end.
    if (own) {
        Arg::storage.coins = SaturatingAdd(Arg::storage.coins, battle.coinsInLevel);
        Arg::SaveTheGame();
        if (started()) RecordTheMode();
    }
    // Called after RecordTheMode, so a best wave set by this battle is already in the figure it
    // reads.
    ShowModeBest();
    if (started()) {
        BattleRecord& b = BattleLog::Current();
        b.gameOver = true;
        b.won = won_;
        b.waveReached = battle.waveNum;
        b.coinsInLevelAtGameOver = battle.coinsInLevel;
        b.coinsBanked = SaturatingAdd(b.coinsBanked, battle.coinsInLevel);
    }
}

void LosePanelUI::ShowModeBest() {
    Label* label = modeBest.get();
    if (!label) return;
    const BattleState& battle = Arg::battle;
    const bool shown = started() && !(recordObj && recordObj->activeSelf()) &&
                       Arg::storage.language.IsKnown() && !battle.training &&
                       (battle.infinityMode || battle.level >= 1);
    label->gameObject().SetActive(shown);
    if (!shown) return;
    const ModeRecords records = ModeRecords::Read(engine().prefs());
    // A level without a record has no entry in the map, so its best reads as 0. Endless play takes
    // its own record and ignores the level number.
    const auto it = records.levels.find(battle.level);
    const int best = battle.infinityMode ? records.endless.bestWave
                                         : (it == records.levels.end() ? 0 : it->second.bestWave);
    const std::string n = std::to_string(best), level = std::to_string(battle.level);
    label->text = battle.infinityMode
                      ? texts::Get(TextId::EndlessBest, Arg::storage.language, {n})
                      : texts::Get(TextId::LevelBest, Arg::storage.language, {level, n});
}

void LosePanelUI::RecordTheMode() {
    const BattleState& battle = Arg::battle;
    // Only endless play and numbered levels keep records.
    if (battle.training || (!battle.infinityMode && battle.level < 1)) return;
    // The speed is taken only once the meter has closed the battle, which MainController::Lose
    // does before it shows this panel; otherwise 0 is passed.
    const double wpm = TypingMeter::battleOver() ? TypingMeter::Figures().wpm : 0;
    // The board hears of the wave only when Record returns true, and the outcome of that report is
    // ignored.
    if (!ModeRecords::Record(engine().prefs(), battle.level, battle.infinityMode, battle.waveNum,
                             wpm))
        return;
    // The mode's own board says which mode each best wave was reached in.
    engine().services().ReportScore(
        static_cast<std::int64_t>(battle.waveNum),
        ModeRecords::LeaderboardOf(Arg::waveLeaderboard, battle.level, battle.infinityMode),
        [](bool) {});
}

void LosePanelUI::ShowTexts() {
    auto set = [this](int i, const std::string& value) {
        if (auto* label = text[static_cast<std::size_t>(i)].get()) label->text = value;
    };
    const Language& language = Arg::storage.language;
    const std::string level = std::to_string(Arg::battle.level);
    if (auto* label = title.get()) {
        label->text = texts::Get(won_ ? TextId::Victory : TextId::GameOver, language);
    }
    const std::string wave = std::to_string(Arg::battle.waveNum);
    const std::string best = std::to_string(Arg::storage.waveRecord);
    const std::string earned = std::to_string(Arg::battle.coinsInLevel);
    // Only a known language has these texts; any other keeps what the labels show.
    if (language.IsKnown()) {
        set(0, won_ && Arg::battle.training
                   ? std::string(texts::Get(TextId::TrainingComplete, language))
               : won_ ? texts::Get(TextId::LevelCleared, language, {level})
                      : texts::Get(TextId::DestroyedOnWave, language, {wave}));
        // No record yet: a word of encouragement rather than a zero.
        set(1, Arg::storage.waveRecord > 0
                   ? texts::Get(TextId::WaveRecord, language, {best})
                   : std::string(texts::Get(TextId::FirstRecordHint, language)));
        set(2, texts::Get(TextId::Earned, language, {earned}));
    }
    // Until the meter has closed a battle there is nothing to sum up, so the line is emptied. With
    // an unknown language it keeps its text.
    if (auto* line = typingLine.get(); line && language.IsKnown())
        line->text =
            started() && TypingMeter::battleOver()
                ? typing_line::Summary(TypingMeter::Figures(),
                                       TypingStatsStore::Stats().Of(language.Shown().stored()),
                                       language.IsRussian())
                : "";
}

void LosePanelUI::OnStart() {
    // Later waves change the ship quota and speed in the battle state, so a restart needs the
    // values copied here at the start.
    restartWith = Arg::battle.SpawnParameters();
    restartLevel = Arg::battle.level;
    gameObject().SetActive(false);
}

void LosePanelUI::Restart() {
    // The battle state is set before the scene loads, because the start handlers of the new scene
    // read it.
    Arg::StartBattle(restartWith, restartLevel);
    engine().LoadScene(engine().sceneName());
}

void LosePanelUI::NextLevel() {
    // Training leads to level 1. Otherwise, after level 3 next is 4, whose entry is kLevels[3]. A
    // lost battle or the last level leaves the scene as it is.
    const std::int32_t next = restartWith.training ? 1 : LevelAfter(restartLevel);
    if (!won_ || next == 0) return;
    Arg::StartBattle(kLevels[static_cast<std::size_t>(next - 1)], next);
    engine().LoadScene(engine().sceneName());
}

void LosePanelUI::OpenMainMenu() { engine().LoadScene("Menu"); }

void LosePanelUI::ShowLeaderboard() { engine().services().ShowLeaderboardUI(); }
