// Every text of the menu follows the language: with English chosen no shown text has a
// Russian letter, and with Russian chosen none has a Latin one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "menus/master_settings.hpp"

using namespace platform;

namespace {

bool HasCyrillic(const std::string& s) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
    for (unsigned char c : s)
        if (c >= 0xD0 && c <= 0xD3) return true;
    return false;
}
bool HasLatin(const std::string& s) {
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

class LanguageLabels : public MenuFixture {
protected:
    /// Texts of every visible label, tab by tab, with the leaderboard open and the keyboard
    /// preview shown.
    std::vector<std::string> VisibleTexts() {
        std::vector<std::string> texts;
        auto collect = [&] {
            Frame();
            for (GameObject* obj : engine->Objects())
                if (auto* l = obj->GetComponent<Label>();
                    l && obj->activeInHierarchy() && !obj->isDestroyed())
                    texts.push_back(obj->name() + ": " + l->text);
        };
        collect();
        for (const char* tab : {"PlayTabButton", "WordsTabButton", "ShopTabButton", "SettingsTabButton"}) {
            Tap(tab);
            if (std::string(tab) == "PlayTabButton") {
                for (int page = 0; page < 3; ++page) {
                    collect();
                    Tap("ModeRight");
                }
            }
            if (std::string(tab) == "SettingsTabButton")
                Obj("SettingsTab").GetComponent<MasterSettings>()->ChangeKeyboardSize();
            collect();
            Escape();
        }
        Tap("LeaderboardButton");
        collect();
        return texts;
    }
};

TEST_F(LanguageLabels, NoShownTextIsInTheOtherLanguage) {
    Arg::storage.waveRecord = 12;
    engine->services().ReportScore(12, Arg::waveLeaderboard, [](bool) {});
    OpenMenu();
    for (const std::string& t : VisibleTexts()) {
        const std::string text = t.substr(t.find(": ") + 2);
        EXPECT_FALSE(HasLatin(text)) << t;
        EXPECT_FALSE(text.empty()) << t;
    }
    Escape();
    Tap("LanguageButton");
    for (const std::string& t : VisibleTexts()) {
        const std::string text = t.substr(t.find(": ") + 2);
        EXPECT_FALSE(HasCyrillic(text)) << t;
        EXPECT_FALSE(text.empty()) << t;
    }
}

}  // namespace
