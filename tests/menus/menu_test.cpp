// The main menu: tabs and Escape, the language switch, the mode carousel, the level
// buttons and the endless entry.
#include "menus/menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "menus/change_mode.hpp"
#include "menus/level_loader.hpp"
#include "state/levels.hpp"

using namespace platform;

namespace {

// Shown() reports names in this order, and a tab that is not listed here would go unnoticed by the
// tests that compare its result.
const std::vector<std::string> kTabs{"Home", "PlayTab", "WordsTab", "ShopTab", "SettingsTab"};

class MenuTabs : public MenuFixture {
protected:
    /// Names of the tabs shown now.
    std::vector<std::string> Shown() {
        // The result holds every listed tab that is found active, not just the first, so comparing
        // it with a one-name vector also fails when the previous tab was left open beside the new
        // one.
        std::vector<std::string> shown;
        for (const auto& name : kTabs)
            if (engine->Find(name)) shown.push_back(name);
        return shown;
    }
};

TEST_F(MenuTabs, EachTabOpensAloneFromTheFirstPageAndEscapeGoesBack) {
    OpenMenu();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Home"});
    const std::vector<std::pair<std::string, std::string>> buttons{
        {"PlayTabButton", "PlayTab"},
        {"WordsTabButton", "WordsTab"},
        {"ShopTabButton", "ShopTab"},
        {"SettingsTabButton", "SettingsTab"}};
    for (const auto& [button, tab] : buttons) {
        // Count covers every play since the engine started, so each round measures growth from
        // here: one click for the tap on the tab button and one for Escape. A round that begins at
        // 2 must end at 4.
        const std::size_t clicks = Count("Кнопка");
        Tap(button);
        EXPECT_EQ(Shown(), std::vector<std::string>{tab}) << button;
        Escape();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Home"}) << tab;
        Frame(4);  // the clicks' clips load
        EXPECT_EQ(Count("Кнопка"), clicks + 2) << tab;
    }
    // The back button does what Escape does.
    Tap("ShopTabButton");
    Tap("Back");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Home"});
}

// With no tab to leave, Escape must neither hide the first page nor take the game out of the menu
// scene.
TEST_F(MenuTabs, EscapeOnTheFirstPageChangesNothing) {
    OpenMenu();
    Escape();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Home"});
    EXPECT_EQ(engine->sceneName(), scenes::kMenu);
}

// --- language ----------------------------------------------------------------------

class MenuLanguage : public MenuFixture {};

TEST_F(MenuLanguage, SwitchingTwiceComesBackAndSavesEachTime) {
    OpenMenu();
    // Fetched once and read after both switches, so the label already on screen has to change its
    // text; the pointer relies on the menu not being rebuilt in between.
    auto* play = Child("PlayTabButton", "Label").GetComponent<Label>();
    EXPECT_EQ(play->text, "Играть");

    Tap("LanguageButton");
    EXPECT_EQ(Arg::storage.language, "eng");
    // Has to be an ASSERT: the next line dereferences the optional, which is empty when nothing
    // was saved.
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->language, "eng");
    EXPECT_EQ(play->text, "Play");  // the first page was shown again

    Tap("LanguageButton");
    EXPECT_EQ(Arg::storage.language, "rus");
    EXPECT_EQ(Saved()->language, "rus");
    EXPECT_EQ(play->text, "Играть");
}

TEST_F(MenuLanguage, AnyOtherStoredLanguageBecomesRussian) {
    // "eng" is the ordinary switch; "deu" and the empty string show that a value which is neither
    // language takes the same way to "rus" instead of being kept or turned into "eng".
    for (const char* stored : {"eng", "deu", ""}) {
        Arg::storage.language = stored;
        // The language is stored first and the scene loaded again each round, so the menu opens on
        // the odd value before ChangeLanguage is called on it directly.
        OpenMenu();
        Obj("MenuCanvas").GetComponent<Menu>()->ChangeLanguage();
        EXPECT_EQ(Arg::storage.language, "rus") << stored;
        EXPECT_EQ(Saved()->language, Arg::storage.language) << stored;
    }
}

TEST_F(MenuLanguage, OpensOnTheSavedLanguage) {
    Arg::storage.language = "eng";
    OpenMenu();
    EXPECT_EQ(Child("ShopTabButton", "Label").GetComponent<Label>()->text, "Shop");
}

// --- mode carousel -----------------------------------------------------------------

class MenuCarousel : public MenuFixture {
protected:
    std::vector<std::string> ShownPages() {
        std::vector<std::string> shown;
        // Reads the carousel's own list, so names come in page order and two pages left on
        // together would both appear. Unset references are skipped, and activeSelf looks at the
        // page's own switch whatever its parents do.
        for (const auto& ref : Obj("Modes").GetComponent<ChangeMode>()->modeButtons)
            if (ref && ref->activeSelf()) shown.push_back(ref->name());
        return shown;
    }
};

// Both wraps are crossed first, then one plain step each way. The last ModeLeft starts from
// Levels2 and must give Levels1, which shows that only the first page wraps to the end.
TEST_F(MenuCarousel, ArrowsWrapAroundAtBothEnds) {
    OpenMenu();
    Tap("PlayTabButton");
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Levels1"});
    Tap("ModeLeft");  // from the first: the last
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Endless"});
    Tap("ModeRight");  // from the last: the first
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Levels1"});
    Tap("ModeRight");
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Levels2"});
    Tap("ModeLeft");
    EXPECT_EQ(ShownPages(), std::vector<std::string>{"Levels1"});
}

// --- levels and the endless entry ----------------------------------------------------

class MenuLevels : public MenuFixture {};

// No menu is opened and no battle started, so Arg::battle still holds what the fixture's reset
// gave it. A change to the first level's numbers therefore needs the same change in the
// process-start state, and the other way round.
TEST_F(MenuLevels, TheFirstLevelIsTheBattleStateOfProcessStart) {
    const BattleStart& p = kFirstLevel;
    EXPECT_EQ(p.waveNum, Arg::battle.waveNum);
    EXPECT_EQ(p.wordshipCount, Arg::battle.wordshipCount);
    EXPECT_EQ(p.wordshipPackCount, Arg::battle.wordshipPackCount);
    EXPECT_FLOAT_EQ(p.spawnTimer, Arg::battle.spawnTimer);
    EXPECT_FLOAT_EQ(p.wordshipSpeed, Arg::battle.wordshipSpeed);
    EXPECT_FLOAT_EQ(p.wordshipSpeedFactor, Arg::battle.wordshipSpeedFactor);
}

TEST_F(MenuLevels, LevelsGrowHarderOneAfterAnother) {
    // Without this an empty or one-entry table would pass, since the loop below would never run
    // its body.
    ASSERT_GE(kLevels.size(), 5u);
    for (std::size_t i = 1; i < kLevels.size(); ++i) {
        const BattleStart &a = kLevels[i - 1], &b = kLevels[i];
        EXPECT_GE(b.wordshipCount, a.wordshipCount) << i;
        EXPECT_GE(b.wordshipPackCount, a.wordshipPackCount) << i;
        EXPECT_LE(b.spawnTimer, a.spawnTimer) << i;
        // Speed is the one value that must rise at every step; the others may stay level between
        // neighbours, and the spawn timer may only fall or stay.
        EXPECT_GT(b.wordshipSpeed, a.wordshipSpeed) << i;
        EXPECT_GE(b.wordshipSpeedFactor, a.wordshipSpeedFactor) << i;
    }
}

TEST_F(MenuLevels, EachLevelButtonStartsAFreshBattleWithItsOwnValues) {
    for (std::size_t n = 0; n < kLevels.size(); ++n) {
        const std::string button = "Level" + std::to_string(n + 1);
        // Set again in every round, because the battle started in the round before has already put
        // fresh values here. Each of the four differs from what is expected after the tap, so a
        // field the button forgot to reset would show.
        Arg::battle.health = 0;
        Arg::battle.coinLevel = 6;
        Arg::battle.coinsInLevel = 321;
        Arg::battle.infinityMode = true;
        OpenMenu();
        Tap("PlayTabButton");
        // Every OpenMenu brings the carousel back to its first page, so a single step is enough: n
        // = 3 taps ModeRight once and then "Level4". A level placed on a later page would need
        // more steps here.
        if (n >= 3) Tap("ModeRight");  // levels 4 to 6 are on the second page
        Tap(button);
        // Tap has already run the frame that handles the press; this one lets the scene change it
        // asked for take place before the name is checked.
        Frame();
        EXPECT_EQ(engine->sceneName(), scenes::kMainScene) << button;
        const BattleStart& p = kLevels[n];
        // Health, coin level, coins and the mode are the same for every level; the values after
        // them come from the level's own entry in kLevels.
        EXPECT_EQ(Arg::battle.health, 3) << button;
        EXPECT_EQ(Arg::battle.coinLevel, 1) << button;
        EXPECT_EQ(Arg::battle.coinsInLevel, 0) << button;
        EXPECT_FALSE(Arg::battle.infinityMode) << button;
        EXPECT_EQ(Arg::battle.waveNum, p.waveNum) << button;
        EXPECT_EQ(Arg::battle.wordshipCount, p.wordshipCount) << button;
        EXPECT_EQ(Arg::battle.wordshipPackCount, p.wordshipPackCount) << button;
        EXPECT_FLOAT_EQ(Arg::battle.spawnTimer, p.spawnTimer) << button;
        EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeed, p.wordshipSpeed) << button;
        EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeedFactor, p.wordshipSpeedFactor) << button;
    }
}

TEST_F(MenuLevels, EndlessEntryStartsAFreshEndlessBattle) {
    // What a lost finite battle at a late wave leaves behind.
    Arg::battle.health = 0;
    Arg::battle.coinLevel = 4;
    Arg::battle.coinsInLevel = 4000;
    Arg::battle.infinityMode = false;
    Arg::battle.waveNum = 5;
    Arg::battle.wordshipCount = -2;
    Arg::battle.wordshipPackCount = 3;
    Arg::battle.spawnTimer = 4.5f;
    Arg::battle.wordshipSpeed = 1.5f;
    Arg::battle.wordshipSpeedFactor = 0.15f;
    Arg::battle.hitsRow = 7;
    OpenMenu();
    Tap("PlayTabButton");
    // One step left from the first page wraps round to the endless page, so this test also depends
    // on the carousel's wrapping.
    Tap("ModeLeft");
    Tap("EndlessButton");
    Frame();
    EXPECT_EQ(engine->sceneName(), scenes::kMainScene);
    EXPECT_EQ(Arg::battle.health, 3);
    EXPECT_EQ(Arg::battle.coinLevel, 1);
    EXPECT_EQ(Arg::battle.coinsInLevel, 0);
    EXPECT_TRUE(Arg::battle.infinityMode);
    // The endless battle has no table entry of its own: it begins with the first level's numbers
    // and differs from that level only in infinityMode, among the fields checked here.
    EXPECT_EQ(Arg::battle.waveNum, kFirstLevel.waveNum);
    EXPECT_EQ(Arg::battle.wordshipCount, kFirstLevel.wordshipCount);
    EXPECT_EQ(Arg::battle.wordshipPackCount, kFirstLevel.wordshipPackCount);
    EXPECT_FLOAT_EQ(Arg::battle.spawnTimer, kFirstLevel.spawnTimer);
    EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeed, kFirstLevel.wordshipSpeed);
    EXPECT_FLOAT_EQ(Arg::battle.wordshipSpeedFactor, kFirstLevel.wordshipSpeedFactor);
    EXPECT_EQ(Arg::battle.hitsRow, 7);  // the streak carries over, as from a level button
}

}  // namespace
