#include "menus/menu.hpp"

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "platform/engine.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/levels.hpp"

void Menu::OpenTab(platform::GameObject& tab) {
    SoundManager::PlaySound(sounds::kButton);
    for (auto& t : tabs)
        if (t) t->SetActive(false);
    tab.SetActive(true);
}

void Menu::ShowLeaderboard() {
    SoundManager::PlaySound(sounds::kButton);
    engine().services().ShowLeaderboardUI();
}

void Menu::OpenInfinityMode() {
    // Without this reset an endless battle would inherit the last battle's lives, wave and
    // earnings (and bank those earnings a second time at its end).
    BattleStart endless = kFirstLevel;
    endless.infinityMode = true;
    Arg::StartBattle(endless);
    engine().LoadScene("MainScene");
}

void Menu::ChangeLanguage() {
    Arg::storage.language = Arg::storage.language.Toggled();
    Arg::SaveTheGame();
    if (!tabs.empty() && tabs[0]) OpenTab(*tabs[0]);
}
