/*
 * Holds a battle and lets it go by pairing the battle clock's hold with a change of the engine's
 * time scale, and switches the panels to match. GamePause and GameContinue record themselves as
 * replay events first, and the replay feed later calls the same two methods. paused_ remembers
 * that the slow scale was set here, so that hiding or destroying the control undoes only its own
 * change.
 */
#include "battle/pause.hpp"

#include "battle/battle_clock.hpp"
#include "battle/battle_setup.hpp"
#include "battle/main_controller.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/engine.hpp"

using namespace platform;

void Pause::SetTimeScale(float scale) {
    Time& t = engine().time();
    t.timeScale = scale;
    // At the pause's scale of 0.2 the step is 0.004 game seconds, which still takes 0.02 real
    // ones.
    t.fixedDeltaTime = scale * kFixedStep;
}

void Pause::GamePause() {
    BattleSetup::Record(engine(), replay::Event::Kind::Pause);
    if (pausePanel) pausePanel->SetActive(true);
    if (mainController && mainController->keyboardPanel) mainController->keyboardPanel->SetActive(false);
    SetTimeScale(kSlowScale);
    battle_clock::Hold(engine());
    paused_ = true;
}

void Pause::GameContinue() {
    BattleSetup::Record(engine(), replay::Event::Kind::Continue);
    if (pausePanel) pausePanel->SetActive(false);
    if (mainController && mainController->keyboardPanel) mainController->keyboardPanel->SetActive(true);
    battle_clock::Release(engine());
    SetTimeScale(1);
    paused_ = false;
}

void Pause::BackToMenu() {
    // Ships that go with the scene never leave the registry by themselves.
    WordshipsManager::Clear();
    BattleSetup::Finish(engine(), false);
    battle_clock::Release(engine());
    SetTimeScale(1);
    engine().LoadScene("Menu");
}

void Pause::OnCreate() {
    battle_clock::Reset();
    SetTimeScale(1);
}

// The replay feed writes timeScale directly, without SetTimeScale, so the step is derived anew
// from whatever scale is in force.
void Pause::OnPhysicsStep() { engine().time().fixedDeltaTime = engine().time().timeScale * kFixedStep; }

void Pause::OnHide() {
    // The game-over state hides the control: the battle's end runs at normal speed.
    if (pausePanel) pausePanel->SetActive(false);
    battle_clock::Release(engine());
    if (paused_) SetTimeScale(1);
    paused_ = false;
}

void Pause::OnDestroy() {
    battle_clock::Release(engine());
    if (paused_) SetTimeScale(1);
}
