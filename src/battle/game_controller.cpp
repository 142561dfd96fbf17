#include "battle/game_controller.hpp"

#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/main_controller.hpp"
#include "battle/wordship.hpp"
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
    // Every wave opens with a banner that numbers it.
    Say("Волна 1 — ОНИ приближаются!", "Wave 1 — THEY are approaching!");
    waveCountDefault = Arg::battle.wordshipCount;
    Reschedule(1);
}

void GameController::WaveCoroutine(float timer) {
    coroutineContainer.Start(*this, timer, [this] { Step(); });
}

void GameController::Reschedule(float delay) { WaveCoroutine(delay); }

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
    coroutineContainer.Start(*this, 3, [this] { OpenNextWave(); });
}

void GameController::OpenNextWave() {
    UploadLevel();
    Arg::battle.waveNum += 1;
    BattleLog::Current().waveReached = Arg::battle.waveNum;
    CheckRecord();
    const std::string n = std::to_string(Arg::battle.waveNum);
    Say(("Волна " + n + "!").c_str(), ("Wave " + n + "!").c_str());
    if (!Arg::battle.training) SpawnBigWordship(1);
    Reschedule(1);
}

void GameController::Spawn(std::int32_t count) {
    if (count < 1) return;
    // The pack spreads over the field in lanes, one ship each, across the width no big
    // ship holds; the field is centred on the camera, so only the director's height counts.
    const float y = transform().position().y;
    const battle_field::Span free = battle_field::FreeSpan(engine());
    const float lane = free.width() / static_cast<float>(count);
    std::vector<Wordship*> ships;
    bool allFit = true;
    for (std::int32_t i = 1; i <= count; ++i) {
        const float r = engine().random().Range(-0.7f, 0.7f);
        const float centre = free.min + lane * (static_cast<float>(i) - 0.5f);
        GameObject& obj = engine().Instantiate(wordship, {centre, y, 0});
        if (auto* ship = obj.GetComponent<Wordship>()) {
            allFit = battle_field::PlaceInLane(*ship, centre, lane, r, y) && allFit;
            ships.push_back(ship);
        }
    }
    // Words too long for their lanes even when small: every other ship comes a little
    // later, so neighbouring words pass one above the other.
    if (!allFit) {
        for (std::size_t i = 1; i < ships.size(); i += 2) {
            Transform& t = ships[i]->transform();
            t.SetPosition(t.position() + Vec3{0, kStagger, 0});
        }
    }
}

void GameController::SpawnBigWordship(std::int32_t count) {
    // Big ships keep columns of their own at the field's right side.
    const float y = transform().position().y;
    const battle_field::Span field = battle_field::VisibleSpan(engine());
    const float column = battle_field::BigColumnWidth(field.width());
    for (std::int32_t i = 1; i <= count; ++i) {
        const float centre =
            field.max - battle_field::kEdgeMargin - column * (static_cast<float>(i) - 0.5f);
        GameObject& obj = engine().Instantiate(bigWordship, {centre, y, 0});
        if (auto* ship = obj.GetComponent<Wordship>())
            battle_field::PlaceInLane(*ship, centre, column, 0, y);
    }
}

void GameController::UploadLevel() {
    Arg::battle.wordshipCount = waveCountDefault + 1;
    waveCountDefault = Arg::battle.wordshipCount;
    Arg::battle.wordshipSpeed += Arg::battle.wordshipSpeedFactor;
}

void GameController::CheckRecord() {
    // The training's waves are no record.
    if (Arg::battle.training || Arg::storage.waveRecord >= Arg::battle.waveNum) return;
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
