#include "battle/game_controller.hpp"

#include <string>
#include <utility>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/battle_setup.hpp"
#include "battle/main_controller.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "coach/typing_meter.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/texts.hpp"

using namespace platform;

namespace {
// Where a new ship is made, out of the field, before it is put in its lane.
constexpr float kWaitingHeight = 20;
}  // namespace

void GameController::OnStart() {
    BattleLog::BeginBattle();
    TypingMeter::BeginBattle(engine().time().time);
    BattleSetup::Begin(engine());
    // Every wave opens with a banner that numbers it.
    Say(TextId::TheyApproach);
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
    Say(TextId::WaveCompleted);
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
    Say(TextId::WaveBegins, std::to_string(Arg::battle.waveNum));
    if (!Arg::battle.training) SpawnBigWordship(1);
    Reschedule(1);
}

void GameController::Spawn(std::int32_t count) {
    if (count < 1) return;
    // The pack spreads over the field in lanes, one ship each, across the width no big
    // ship holds.
    const battle_field::Span free = battle_field::FreeSpan();
    const float lane = free.width() / static_cast<float>(count);
    std::vector<Wordship*> ships;
    for (std::int32_t i = 1; i <= count; ++i) {
        const float r = engine().random().Range(-0.7f, 0.7f);
        const float centre = free.min + lane * (static_cast<float>(i) - 0.5f);
        GameObject& obj = engine().Instantiate(wordship, {centre, kWaitingHeight, 0});
        if (auto* ship = obj.GetComponent<Wordship>()) {
            battle_field::PlaceInLane(*ship, centre, lane, r, kWaitingHeight);
            ships.push_back(ship);
        }
    }
    // They enter one after another, in an order of the lanes drawn from the rules' stream:
    // neighbouring words never fly side by side, and an ignored pack costs its lives one
    // by one.
    for (std::size_t i = ships.size(); i > 1; --i)
        std::swap(ships[i - 1],
                  ships[static_cast<std::size_t>(engine().random().Index(static_cast<int>(i)))]);
    for (std::size_t k = 0; k < ships.size(); ++k)
        battle_field::EnterFromTop(*ships[k], battle_field::kPackSpacing * static_cast<float>(k));
}

void GameController::SpawnBigWordship(std::int32_t count) {
    // Big ships keep columns of their own at the field's right side.
    const float column = battle_field::BigColumnWidth();
    for (std::int32_t i = 1; i <= count; ++i) {
        const float centre = battle_field::kRight - battle_field::kEdgeMargin -
                             column * (static_cast<float>(i) - 0.5f);
        GameObject& obj = engine().Instantiate(bigWordship, {centre, kWaitingHeight, 0});
        if (auto* ship = obj.GetComponent<Wordship>()) {
            battle_field::PlaceInLane(*ship, centre, column, 0, kWaitingHeight);
            battle_field::EnterFromTop(*ship);
        }
    }
}

void GameController::UploadLevel() {
    Arg::battle.wordshipCount = waveCountDefault + 1;
    waveCountDefault = Arg::battle.wordshipCount;
    Arg::battle.wordshipSpeed += Arg::battle.wordshipSpeedFactor;
}

void GameController::Say(TextId text, const std::string& value) {
    auto* display = mainController.get();
    if (!display) return;
    // Messages test both languages; any other value shows nothing.
    if (Arg::storage.language.IsKnown())
        display->Message(texts::Get(text, Arg::storage.language, {value}));
}
