/*
 * Keeps the battle display in step with the shared battle state and switches the scene to its end.
 * Wave, coins and streak are copied on each physics step, while the life icons change only when
 * UploadHealth is called. Lose has a fixed order: the replay and typing figures are closed first,
 * then the display is refreshed, and only then does the panel that reads those figures appear.
 */
#include "battle/main_controller.hpp"

#include <cstdint>
#include <cstdlib>

#include "battle/battle_setup.hpp"
#include "coach/typing_meter.hpp"
#include "coach/typing_stats_store.hpp"
#include "platform/engine.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/saturating.hpp"

using namespace platform;

namespace {
// Switching off first makes an object that is already active appear anew.
void Reshow(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    obj->SetActive(true);
}
void Hide(const Ref<GameObject>& obj) {
    if (obj) obj->SetActive(false);
}
}  // namespace

void MainController::OnStart() { UploadHealth(); }

void MainController::OnPhysicsStep() { ShowBattleState(); }

void MainController::ShowBattleState() {
    if (waveText) waveText->text = std::to_string(Arg::battle.waveNum);
    if (coinsText) coinsText->text = std::to_string(Arg::battle.coinsInLevel) + "$";
    if (sliderCoinLevel) sliderCoinLevel->SetValue(static_cast<float>(Arg::battle.hitsRow));
}

void MainController::UploadSliderCoinLevel() {
    if (sliderCoinLevel && sliderCoinLevel->value() >= sliderCoinLevel->maxValue) {
        Arg::battle.coinLevel = SaturatingAdd(Arg::battle.coinLevel, 1);
        // Only the count is reset here; the bar follows at the next ShowBattleState.
        Arg::battle.hitsRow = 0;
        if (textCoinLevel) Reshow(&textCoinLevel->gameObject());
        // Each level asks for five more hits: 25 at coin level 1, 30 at level 2. The 64-bit
        // product keeps a very high level from overflowing.
        sliderCoinLevel->maxValue =
            static_cast<float>(std::int64_t{Arg::battle.coinLevel} * 5 + 20);
    }
    if (textCoinLevel) textCoinLevel->text = std::to_string(Arg::battle.coinLevel);
}

void MainController::Lose() {
    // The battle's replay is closed and a new best wave told before the panel shows.
    BattleSetup::Finish(engine(), true);
    // The typing figures are final before the panel that shows them appears.
    if (TypingMeter::EndBattle(engine().time().time) && !BattleSetup::watching()) {
        // EndBattle stands first in the condition, so the meter is closed for a watched replay
        // too; only the storing is skipped.
        const TypingFigures figures = TypingMeter::Figures();
        BattleLog::Current().typing = figures;
        TypingStatsStore::RecordBattle(Arg::storage.language.Shown().stored(),
                                       TypingMeter::strokes(), figures,
                                       TypingMeter::battleSeconds());
    }
    // The HUD is brought up to date first, so that it shows what the panel banks.
    ShowBattleState();
    Hide(keyboardPanel);
    Hide(wordshipController);
    Hide(pauseButton);
    if (losePanel) losePanel->SetActive(true);
    Hide(defender);
    BattleRecord& b = BattleLog::Current();
    b.gameOver = true;
    // The log takes the number from the label itself; strtol stops at the dollar sign, so "120$"
    // gives 120.
    if (coinsText)
        b.coinsOnHud = static_cast<std::int32_t>(std::strtol(coinsText->text.c_str(), nullptr, 10));
}

void MainController::UploadHealth() {
    for (const Ref<Image>& img : healthImg)
        if (img) img->color = failColorHealth;
    // With all icons dimmed, those below the life count are lit again: 2 lives light icons 0 and
    // 1. Lives beyond the last icon are not drawn.
    for (int i = 0; i < Arg::battle.health && i < static_cast<int>(healthImg.size()); ++i)
        if (Image* img = healthImg[static_cast<std::size_t>(i)].get())
            img->color = normalColorHealth;
}

void MainController::Message(const std::string& value) {
    Reshow(messageObj.get());
    if (messageText) messageText->text = value;
}
