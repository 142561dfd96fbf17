#include "battle/game_controller.hpp"

#include <string>

#include "battle/lose_panel_ui.hpp"
#include "battle/main_controller.hpp"
#include "battle/wordships_manager.hpp"
#include "coach/typing_meter.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "words/chosen_word_list.hpp"

using namespace platform;

void GameController::OnStart() {
    BattleLog::BeginBattle();
    TypingMeter::BeginBattle(engine().time().time);
    ChosenWordList::Recheck();  // the player may have removed the file since
    Say("ОНИ приближаются!", "THEY are approaching!");
    waveCountDefault = Arg::battle.wordshipCount;
    Reschedule(1);
}

RoutineHandle GameController::WaveCoroutine(float timer) {
    return StartRoutine(timer, [this] { Step(); });
}

void GameController::Reschedule(float delay) {
    coroutineContainer.Cancel();
    coroutineContainer = RoutineHandle();
    coroutineContainer = WaveCoroutine(delay);
}

void GameController::Step() {
    if (Arg::battle.wordshipCount >= 1) {
        Arg::battle.wordshipCount -= Arg::battle.wordshipPackCount;
        Spawn(Arg::battle.wordshipPackCount);
        Reschedule(Arg::battle.spawnTimer);
        return;
    }
    WordshipsManager* registry = wordshipsManager.get();
    if (registry && registry->FindEnableWordships()) {
        Reschedule(1);
        return;
    }
    // The wave is completed.
    Say("Волна завершена!", "Wave completed!");
    // Exactly wave 5 ends a finite battle, won with the lives left; Lose hides this object,
    // which ends the step.
    if (Arg::battle.waveNum == 5 && !Arg::battle.infinityMode) {
        Arg::battle.won = Arg::battle.health > 0;
        if (auto* display = mainController.get()) display->Lose();
    }
    // The pause before the next wave is still this step.
    coroutineContainer = StartRoutine(3, [this] { OpenNextWave(); });
}

void GameController::OpenNextWave() {
    UploadLevel();
    Arg::battle.waveNum += 1;
    BattleLog::Current().waveReached = Arg::battle.waveNum;
    CheckRecord();
    const std::string n = std::to_string(Arg::battle.waveNum);
    Say((n + " волна!").c_str(), (n + " wave!").c_str());
    SpawnBigWordship(1);
    Reschedule(1);
}

void GameController::Spawn(std::int32_t count) {
    const Vec3 origin = transform().position();
    for (std::int32_t i = 1; i <= count; ++i) {
        const float r = engine().random().Range(-0.7f, 0.7f);
        engine().Instantiate(wordship, {origin.x + 2.0f * static_cast<float>(i) - 3 + r, origin.y, 0});
    }
}

void GameController::SpawnBigWordship(std::int32_t count) {
    const Vec3 origin = transform().position();
    for (std::int32_t i = 1; i <= count; ++i)
        engine().Instantiate(bigWordship, {origin.x + 2.0f * static_cast<float>(i) - 1, origin.y, 0});
}

void GameController::UploadLevel() {
    Arg::battle.wordshipCount = waveCountDefault + 1;
    waveCountDefault = Arg::battle.wordshipCount;
    Arg::battle.wordshipSpeed += Arg::battle.wordshipSpeedFactor;
}

void GameController::CheckRecord() {
    if (Arg::storage.waveRecord >= Arg::battle.waveNum) return;
    engine().services().ReportScore(static_cast<std::int64_t>(Arg::battle.waveNum),
                                    Arg::waveLeaderboard, [](bool) {});
    Arg::storage.waveRecord = Arg::battle.waveNum;
    Arg::SaveTheGame();
    LosePanelUI::record = true;
}

void GameController::Say(const char* rus, const char* eng) {
    auto* display = mainController.get();
    if (!display) return;
    // Messages test both languages; any other value shows nothing.
    if (Arg::storage.language.IsKnown()) display->Message(Arg::storage.language.Pick(rus, eng));
}
