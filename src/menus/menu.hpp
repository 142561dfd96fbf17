// The main menu: one tab (page) shown at a time, the language switch, the leaderboard
// and the endless battle's entry.
#pragma once

#include <vector>

#include "platform/object.hpp"

class Menu : public platform::Component {
public:
    /// The tab objects; tab 0 is the first page.
    std::vector<platform::Ref<platform::GameObject>> tabs;

    /// Hides every tab and shows `tab`.
    void OpenTab(platform::GameObject& tab);
    void ShowLeaderboard();
    /// A fresh endless battle: full lives, nothing earned yet, the first level's spawn
    /// values, whatever the previous battle left behind.
    void OpenInfinityMode();
    /// Switches between Russian and English, saves, and shows the first page again so
    /// that its labels take the new language.
    void ChangeLanguage();
};
