/*
 * Turns letters into shells and Backspace into letting the target go. Both are recorded for the
 * replay before they take effect.
 */
#include "battle/attack_board.hpp"

#include "battle/battle_setup.hpp"
#include "battle/shell.hpp"
#include "battle/wordships_manager.hpp"
#include "coach/typing_meter.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/keyboard_width.hpp"

using namespace platform;

void AttackBoard::OnStart() { keyboard_width::Apply(gameObject(), Arg::storage.keyboardScaleX); }

void AttackBoard::OnKey(const KeyPress& key) {
    if (key.kind == KeyPress::Kind::Backspace) Release();
}

void AttackBoard::Release() {
    BattleSetup::Record(engine(), replay::Event::Kind::Release);
    WordshipsManager::LetGo();
}

void AttackBoard::Shoot(const std::string& c) {
    GameObject* base = defender.get();
    // Without a shell template or a base the letter is dropped before it is recorded, metered or
    // counted, so those three stay in step.
    if (!shell || !base) return;
    BattleSetup::Record(engine(), replay::Event::Kind::Letter, c);
    GameObject& obj = engine().Instantiate(shell, base->transform().position());
    if (auto* s = obj.GetComponent<Shell>()) {
        s->chr = c;
        s->stroke = TypingMeter::Press(c);
        s->registry = registry;
    }
    ++BattleLog::Current().shellsFired;
}
