#include "battle/attack_board.hpp"

#include "battle/keyboard_width.hpp"
#include "battle/shell.hpp"
#include "battle/wordships_manager.hpp"
#include "coach/typing_meter.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"

using namespace platform;

void AttackBoard::OnStart() { keyboard_width::Apply(gameObject(), Arg::storage.keyboardScaleX); }

void AttackBoard::OnKey(const KeyPress& key) {
    if (key.kind == KeyPress::Kind::Backspace) WordshipsManager::LetGo();
}

void AttackBoard::Shoot(const std::string& c) {
    GameObject* base = defender.get();
    if (!shell || !base) return;
    GameObject& obj = engine().Instantiate(shell, base->transform().position());
    if (auto* s = obj.GetComponent<Shell>()) {
        s->chr = c;
        s->stroke = TypingMeter::Press(c);
        s->registry = registry;
    }
    ++BattleLog::Current().shellsFired;
}
