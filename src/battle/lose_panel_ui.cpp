#include "battle/lose_panel_ui.hpp"

#include <string>

#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/saturating.hpp"

using namespace platform;

bool LosePanelUI::record = false;

void LosePanelUI::OnAppear() {
    auto set = [this](int i, const std::string& value) {
        if (auto* label = text[static_cast<std::size_t>(i)].get()) label->text = value;
    };
    const std::string wave = std::to_string(Arg::battle.waveNum);
    const std::string best = std::to_string(Arg::storage.waveRecord);
    const std::string earned = std::to_string(Arg::battle.coinsInLevel);
    // Only a known language has these texts; any other keeps what the labels show.
    switch (Arg::storage.language.kind()) {
        case Language::Kind::Russian:
            set(0, "Вы уничтожены на " + wave + " волне!");
            set(1, "Рекорд волн: " + best);
            set(2, "Заработано: " + earned + "$");
            break;
        case Language::Kind::English:
            set(0, "You destroyed on " + wave + " wave!");
            set(1, "Wave record: " + best);
            set(2, "Earned: " + earned + "$");
            break;
        case Language::Kind::Unknown:
            break;
    }
    if (record) {
        if (auto* marker = recordObj.get()) marker->SetActive(true);
        record = false;
    }
    // Banked every time the panel shows: 0 at a battle's start, the earnings at its end.
    Arg::storage.coins = SaturatingAdd(Arg::storage.coins, Arg::battle.coinsInLevel);
    Arg::SaveTheGame();
    if (started()) {
        BattleRecord& b = BattleLog::Current();
        b.gameOver = true;
        b.waveReached = Arg::battle.waveNum;
        b.coinsInLevelAtGameOver = Arg::battle.coinsInLevel;
        b.coinsBanked = SaturatingAdd(b.coinsBanked, Arg::battle.coinsInLevel);
    }
}

void LosePanelUI::OnStart() {
    restartWith = Arg::battle.SpawnParameters();
    gameObject().SetActive(false);
}

void LosePanelUI::Restart() {
    Arg::StartBattle(restartWith);
    engine().LoadScene(engine().sceneName());
}

void LosePanelUI::OpenMainMenu() { engine().LoadScene("Menu"); }

void LosePanelUI::ShowLeaderboard() { engine().services().ShowLeaderboardUI(); }
