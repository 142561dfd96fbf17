// The "Menu" scene: the title, a first page with big buttons to the other tabs (play, word
// lists, shop, settings) and to the typing statistics, the language switch and the
// leaderboard. Laid out on the
// 1080 × 1920 portrait canvas; every text is bilingual.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/layout.hpp"
#include "coach/typing_line.hpp"
#include "content/board_lines.hpp"
#include "content/keyboard_layout.hpp"
#include "content/leaderboard_overlay.hpp"
#include "content/player_lists_panel.hpp"
#include "content/scenes.hpp"
#include "content/stats_screen.hpp"
#include "content/storage_notice.hpp"
#include "content/ui_kit.hpp"
#include "menus/change_mode.hpp"
#include "menus/choose_dictionary.hpp"
#include "menus/coins_ui.hpp"
#include "menus/keyboard_language.hpp"
#include "menus/level_loader.hpp"
#include "menus/master_settings.hpp"
#include "menus/menu.hpp"
#include "menus/practice_switch.hpp"
#include "menus/product.hpp"
#include "menus/refusal_cue.hpp"
#include "platform/orientation_layout.hpp"
#include "platform/render.hpp"
#include "state/arg.hpp"
#include "state/cleared_levels.hpp"
#include "state/keyboard_width.hpp"
#include "state/levels.hpp"
#include "state/mode_records.hpp"
#include "state/save_json.hpp"
#include "state/texts.hpp"
#include "words/chosen_word_list.hpp"
#include "words/word_storage.hpp"

using namespace platform;
using ui_kit::Place;
namespace pal = ui_kit::palette;

namespace {

// Every tab fills the canvas below the title.
constexpr float kTabTop = 400;
// Offsets inside a tab run downward from its top edge, so this is also the lowest usable y there:
// 1920 - 400 = 1520. The title stays above kTabTop, at 50 to 350 on the column.
constexpr float kTabHeight = 1920 - kTabTop;
// The keyboard preview takes the battle keyboard's place at the bottom of the screen.
using layout::kKeyboardHeight;

// Indexed by look number: card i of the shop takes entry i and the picture player_ship_i.
// BuildShop loops to a literal 6, so a new look needs a longer table here, a higher limit there
// and a picture of the matching name.
constexpr std::int32_t kPrices[6] = {0, 150, 300, 600, 1200, 2500};
constexpr Color kBuy{0.86f, 0.52f, 0.06f, 1};
// A price above the player's coins: a grey button with a reddish price.
constexpr Color kOutOfReach{0.27f, 0.28f, 0.36f, 1};
constexpr Color kPriceOutOfReach{1, 0.55f, 0.55f, 1};
constexpr Color kPlay{0.18f, 0.62f, 0.34f, 1};
constexpr Color kSubText{0.88f, 0.92f, 1, 0.85f};  // the second line of a big button

using ui_kit::BiButton;
using ui_kit::BiText;
using ui_kit::Both;
using ui_kit::Words;

// --- small builders ----------------------------------------------------------------

// A big button with a bold line and a dimmer second line under it.
GameObject& TwoLineButton(GameObject& parent, const std::string& name, Words title, Words sub,
                          const Place& place, std::function<void()> onClick,
                          Color color = pal::kButton) {
    // BiButton makes one label; its anchors are then moved to the upper part of the button to free
    // room for the second line. On a 180-high button the title's anchors span 14.4 to 108, and the
    // second line, centred at 76 percent, covers about 107 to 167.
    GameObject& button = BiButton(parent, name, title, place, std::move(onClick), color, 62);
    auto* rt = ui_kit::ButtonLabel(button).gameObject().GetComponent<RectTransform>();
    rt->anchorMin = {0.04f, 0.08f};
    rt->anchorMax = {0.96f, 0.6f};
    // The second line is 60 narrower than the button, 740 on one 800 wide. Its text may be sample
    // words or a rank with figures, of no fixed length, hence shrinkToFit. The child's name "Sub"
    // matters: BuildWords looks it up to narrow it.
    GameObject& second =
        BiText(button, "Sub", sub, 40, {.anchor = {0.5f, 0.76f}, .size = {place.size.x - 60, 60}},
               kSubText);
    second.GetComponent<Label>()->shrinkToFit = true;
    return button;
}

// Portrait: a 1080-wide column of the title over the tab, in the middle of the screen.
// Landscape: the title on the left, the tab on the right, larger, so that its smallest
// texts stay readable on a short window.
constexpr float kLandscapeTabScale = 1.25f;
constexpr float kLandscapeTitleScale = 1;

// Sets the anchor, pivot, offset and scale of the landscape placement and leaves its size alone.
// The lambda captures by value because it may run after this call has returned. The pivot becomes
// the centre, so landscapeAnchor says where the element's middle goes, whatever pivot it has in
// portrait.
void LayOutByOrientation(GameObject& element, Vec2 landscapeAnchor, float landscapeScale) {
    ui_kit::PlaceInLandscape(element, [=](auto& landscape) {
        landscape.anchorMin = landscape.anchorMax = landscapeAnchor;
        landscape.pivot = {0.5f, 0.5f};
        landscape.offset = {};
        landscape.scale = landscapeScale;
    });
}

GameObject& Column(GameObject& canvas) {
    GameObject& column =
        ui_kit::Element(canvas, "Column", {.anchor = {0.5f, 0.5f}, .size = {1080, 1920}});
    // In landscape the column stretches over its whole parent instead of staying 1080 wide. The
    // anchors given to the title (0.22) and the tabs (0.66) are fractions of the column, so
    // without this stretch the two would overlap in the middle.
    ui_kit::PlaceInLandscape(column, [](auto& landscape) {
        landscape = {.anchorMin = {0, 0},
                     .anchorMax = {1, 1},
                     .pivot = {0.5f, 0.5f},
                     .size = {0, 0},
                     .offset = {},
                     .scale = 1};
    });
    return column;
}

// The tabs share one place, so no more than one may be active at a time; BuildMenu leaves the
// first one on. In portrait the pivot is the top edge, which puts the tab's top exactly at
// kTabTop.
GameObject& Tab(GameObject& column, const std::string& name) {
    GameObject& tab = ui_kit::Element(column, name,
                                      {.anchor = {0.5f, 0},
                                       .size = {1080, kTabHeight},
                                       .offset = {0, kTabTop},
                                       .pivot = {0.5f, 0}});
    // Scaled by 1.25, the 1080 × 1520 tab takes up 1350 × 1900 canvas units, centred at 66 percent
    // of the width.
    LayOutByOrientation(tab, {0.66f, 0.5f}, kLandscapeTabScale);
    return tab;
}

// The back button (Escape too) and the title of a tab other than the first page.
void TabHeader(GameObject& tab, Words title, Ref<Menu> menu) {
    // Leads to tabs[0], so the first page has to stay first in Menu's list. The list is read at
    // the click and not while building, and a missing menu, an empty list or an empty first entry
    // makes the click do nothing.
    GameObject& back =
        ui_kit::IconButton(tab, "Back", "icon_back",
                           {.anchor = {0, 0}, .size = {150, 150}, .offset = {110, 90}}, [menu] {
                               if (menu && !menu->tabs.empty() && menu->tabs[0])
                                   menu->OpenTab(*menu->tabs[0]);
                           });
    back.AddComponent<KeyBinding>().escape = true;
    BiText(tab, "Title", title, 78, {.anchor = {0.5f, 0}, .size = {700, 130}, .offset = {0, 90}},
           pal::kAccent, ui_kit::Weight::Bold);
}

// The coin picture and the coins owned.
void CoinDisplay(GameObject& parent, const Place& place) {
    GameObject& box =
        ui_kit::Panel(parent, "Coins", place, pal::kButtonDark, "", ui_kit::Presses::PassThrough);
    // The inner sizes derive from the height, so the display works at more than one size. For the
    // 420 × 110 one, the coin is 77 across and centred 66 from the left, ending at 104.5; the text
    // is 266 wide and runs from 121 to 387.
    const float h = place.size.y;
    ui_kit::Picture(box, "Coin", "coin",
                    {.anchor = {0, 0.5f}, .size = {h * 0.7f, h * 0.7f}, .offset = {h * 0.6f, 0}});
    GameObject& text = ui_kit::Text(
        box, "Amount", "0$", h * 0.55f,
        {.anchor = {0.5f, 0.5f}, .size = {place.size.x - h * 1.4f, h}, .offset = {h * 0.4f, 0}},
        pal::kAccent, ui_kit::Weight::Bold);
    // Aligned to the start so the number keeps its distance from the coin however many digits it
    // has.
    text.GetComponent<Label>()->horizontal = Align::Start;
    text.AddComponent<CoinsUI>();
}

// --- first page --------------------------------------------------------------------

void BuildHome(GameObject& home, Ref<Menu> menu, const std::vector<Ref<GameObject>>& tabs,
               Ref<StatsScreen> stats) {
    // Makes the click handler for one tab. The handlers outlive this function, so they hold Refs
    // by value and test both when clicked, not when built.
    auto open = [menu](Ref<GameObject> tab) {
        return [menu, tab] {
            if (menu && tab) menu->OpenTab(*tab);
        };
    };
    // The indexes 1 to 4 used from here on follow the order of names in BuildMenu: play, words,
    // shop, settings. Reordering that list without these calls would send the buttons to the wrong
    // tabs. The big buttons are 180 high and 200 apart, which leaves gaps of 20.
    ui_kit::Role(
        TwoLineButton(home, "PlayTabButton", Both(TextId::PlayTab), Both(TextId::PlayTabHint),
                      {.anchor = {0.5f, 0}, .size = {800, 180}, .offset = {0, 140}}, open(tabs[1]),
                      kPlay),
        ButtonRole::Kind::PlayTab);
    TwoLineButton(home, "WordsTabButton", Both(TextId::WordsTab), Both(TextId::WordsTabHint),
                  {.anchor = {0.5f, 0}, .size = {800, 180}, .offset = {0, 340}}, open(tabs[2]));
    TwoLineButton(home, "ShopTabButton", Both(TextId::ShopTab), Both(TextId::ShopTabHint),
                  {.anchor = {0.5f, 0}, .size = {800, 180}, .offset = {0, 540}}, open(tabs[3]));
    TwoLineButton(home, "SettingsTabButton", Both(TextId::SettingsTab),
                  Both(TextId::SettingsTabHint),
                  {.anchor = {0.5f, 0}, .size = {800, 180}, .offset = {0, 740}}, open(tabs[4]));
    ui_kit::Role(TwoLineButton(home, "StatsButton", Both(TextId::Stats), Both(TextId::StatsHint),
                               {.anchor = {0.5f, 0}, .size = {800, 180}, .offset = {0, 940}},
                               [stats] {
                                   if (stats) stats->Open();
                               }),
                 ButtonRole::Kind::Stats);

    // Shares a row with the leaderboard button: this one spans -400 to 210 around the middle and
    // the other 230 to 380, so widening either means moving its neighbour.
    BiButton(
        home, "LanguageButton", Both(TextId::LanguageButton),
        {.anchor = {0.5f, 0}, .size = {610, 150}, .offset = {-95, 1140}},
        [menu] {
            if (menu) menu->ChangeLanguage();
        },
        pal::kButtonDark, 50);
    ui_kit::IconButton(home, "LeaderboardButton", "icon_leaderboard",
                       {.anchor = {0.5f, 0}, .size = {150, 150}, .offset = {305, 1140}}, [menu] {
                           if (menu) menu->ShowLeaderboard();
                       });

    CoinDisplay(home, {.anchor = {0.5f, 0}, .size = {420, 110}, .offset = {0, 1330}});
}

// --- play tab: the mode carousel ---------------------------------------------------

struct LevelInfo {
    Words rank;
};
// Entry n belongs to level n + 1. The array takes its length from kLevels, so a level added there
// without a rank here still compiles and gets a default-constructed rank.
const LevelInfo kLevelInfo[kLevels.size()] = {
    {Both(TextId::RankRookie)}, {Both(TextId::RankPilot)}, {Both(TextId::RankVeteran)},
    {Both(TextId::RankAce)},    {Both(TextId::RankHero)},  {Both(TextId::RankLegend)},
};
constexpr int kLevelsPerPage = 3;
// The division drops a remainder, so the number of levels must be a multiple of kLevelsPerPage.
// Six levels give 6 / 3 + 1 = 3 pages; with seven the result would still be 3 and the seventh
// level would have no button.
constexpr int kModePages = static_cast<int>(kLevels.size()) / kLevelsPerPage + 1;  // + endless

// The dots under the carousel, the page's own one lit.
void PageDots(GameObject& page, int index) {
    // The row is centred whatever the number of pages: three dots land at x = -60, 0 and 60.
    for (int i = 0; i < kModePages; ++i) {
        const float x = (static_cast<float>(i) - (kModePages - 1) / 2.0f) * 60;
        GameObject& dot = ui_kit::Panel(
            page, "Dot" + std::to_string(i),
            {.anchor = {0.5f, 0}, .size = {30, 30}, .offset = {x, 1290}},
            i == index ? pal::kAccent : pal::kButtonDark, "", ui_kit::Presses::PassThrough);
        // Half of the 30-wide panel, which turns the square into a circle.
        dot.GetComponent<Image>()->cornerRadius = 15;
    }
}

// A level's rank, and its best wave and speed once it has been played.
Words LevelSubtitle(const Words& rank, const ModeRecords& records, int level) {
    // The records are keyed by the level number counted from 1, not by the index into kLevelInfo.
    // A level with no record, or one whose best wave is below 1, shows its rank alone.
    const auto it = records.levels.find(level);
    if (it == records.levels.end() || it->second.bestWave < 1) return rank;
    const std::string wave = std::to_string(it->second.bestWave);
    const std::string wpm = std::to_string(typing_line::ShownWpm(it->second.bestWpm));
    const Words best = Both(TextId::LevelBestFigures, {wave, wpm});
    // The figures are joined on with no separator, so any gap after the rank has to be part of the
    // LevelBestFigures text.
    return {rank.rus + best.rus, rank.eng + best.eng};
}

// Builds one page of three levels. The page index counts from 0: page 0 has first = 0 and the
// range "1–3", page 1 has first = 3 and the range "4–6". The result is left active; BuildPlay
// hides the pages that are not shown at the start.
GameObject& LevelPage(GameObject& carousel, int pageIndex, const std::set<int>& cleared,
                      const ModeRecords& records) {
    GameObject& page = ui_kit::Group(carousel, "Levels" + std::to_string(pageIndex + 1));
    const int first = pageIndex * kLevelsPerPage;
    const std::string range =
        std::to_string(first + 1) + "–" + std::to_string(first + kLevelsPerPage);
    BiText(page, "PageTitle", Both(TextId::LevelsRange, {range}), 60,
           {.anchor = {0.5f, 0}, .size = {600, 120}, .offset = {0, 300}}, pal::kText,
           ui_kit::Weight::Bold);
    // The first page opens with the training, and its levels stand a little closer.
    const bool withTraining = pageIndex == 0;
    if (withTraining) {
        // Built with an empty click handler because the loader that handles the click is a
        // component of the button itself and can be added only once the button exists. The level
        // buttons below follow the same order: button, loader, its fields, then the binding.
        GameObject& button =
            TwoLineButton(page, "Training", Both(TextId::Training), Both(TextId::TrainingAbout),
                          {.anchor = {0.5f, 0}, .size = {780, 170}, .offset = {0, 475}}, {}, kPlay);
        auto& loader = button.AddComponent<LevelLoader>();
        loader.start = kTraining;
        ui_kit::BindClick(button, loader, &LevelLoader::LoadLevel);
    }
    // Both layouts end above the dots at 1290. With training, its button covers 390 to 560 and the
    // levels are centred at 670, 885 and 1100, the last ending at 1195. Without it they are
    // centred at 500, 750 and 1000, the last ending at 1110.
    const float top = withTraining ? 670 : 500, height = withTraining ? 190 : 220,
                gap = withTraining ? 215 : 250;
    for (int j = 0; j < kLevelsPerPage; ++j) {
        // n counts from 0 and indexes kLevels and kLevelInfo; n + 1 is the level number used for
        // the label, the records, the cleared set and the loader. Mixing the two would show one
        // level's record on another's button.
        const int n = first + j;
        const std::string num = std::to_string(n + 1);
        GameObject& button = TwoLineButton(page, "Level" + num, Both(TextId::LevelButton, {num}),
                                           LevelSubtitle(kLevelInfo[n].rank, records, n + 1),
                                           {.anchor = {0.5f, 0},
                                            .size = {780, height},
                                            .offset = {0, top + gap * static_cast<float>(j)}},
                                           {});
        auto& loader = button.AddComponent<LevelLoader>();
        loader.start = kLevels[static_cast<std::size_t>(n)];
        loader.levelNumber = n + 1;
        ui_kit::BindClick(button, loader, &LevelLoader::LoadLevel);
        // A level cleared once carries a check mark.
        GameObject& mark = ui_kit::Picture(
            button, "ClearedMark", "icon_check",
            {.anchor = {1, 0.5f}, .size = {90, 90}, .offset = {-70, 0}}, pal::kGood);
        // The mark is created for uncleared levels too and just hidden, so each level button has
        // the same children.
        mark.SetActive(cleared.count(n + 1) > 0);
    }
    PageDots(page, pageIndex);
    return page;
}

GameObject& EndlessPage(GameObject& carousel, Ref<Menu> menu, int pageIndex,
                        const ModeRecords& records) {
    GameObject& page = ui_kit::Group(carousel, "Endless");
    BiText(page, "PageTitle", Both(TextId::EndlessBattle), 60,
           {.anchor = {0.5f, 0}, .size = {600, 120}, .offset = {0, 300}}, pal::kText,
           ui_kit::Weight::Bold);
    // Starts through Menu and not through a LevelLoader as the level buttons do, which is why this
    // page needs the menu's Ref.
    GameObject& fight = TwoLineButton(
        page, "EndlessButton", Both(TextId::Fight), Both(TextId::WhileLivesLast),
        {.anchor = {0.5f, 0}, .size = {780, 260}, .offset = {0, 560}},
        [menu] {
            if (menu) menu->OpenInfinityMode();
        },
        kPlay);
    ui_kit::Role(fight, ButtonRole::Kind::Endless);
    GameObject& about =
        BiText(page, "About", Both(TextId::EndlessAbout), 46,
               {.anchor = {0.5f, 0}, .size = {820, 200}, .offset = {0, 830}}, pal::kDimText);
    about.GetComponent<Label>()->wrap = true;
    // The endless battle's own best, not a level's.
    const std::string best = std::to_string(records.endless.bestWave);
    // A best wave of 0 or less counts as no record yet, and the HoldOut text takes the place of
    // the figure.
    BiText(page, "Best",
           records.endless.bestWave > 0 ? Both(TextId::BestWave, {best}) : Both(TextId::HoldOut),
           54, {.anchor = {0.5f, 0}, .size = {820, 100}, .offset = {0, 1020}}, pal::kAccent,
           ui_kit::Weight::Bold);
    PageDots(page, pageIndex);
    return page;
}

// Returns the carousel so that BuildMenu can ask it later which page is open when the leaderboard
// needs a mode.
ChangeMode& BuildPlay(GameObject& tab, Ref<Menu> menu) {
    TabHeader(tab, Both(TextId::PlayTab), menu);
    GameObject& carousel = ui_kit::Group(tab, "Modes");
    auto& modes = carousel.AddComponent<ChangeMode>();
    // Levels are cleared only in battle, so one reading serves the whole menu scene.
    const std::set<int> cleared = cleared_levels::Read(tab.engine().prefs());
    const ModeRecords records = ModeRecords::Read(tab.engine().prefs());
    for (int i = 0; i + 1 < kModePages; ++i)
        modes.modeButtons.emplace_back(&LevelPage(carousel, i, cleared, records));
    // The endless page must go in last. A page's position in modeButtons has to equal the index
    // passed to it, since PageDots lights the dot by that index and ChosenMode treats kModePages -
    // 1 as endless.
    modes.modeButtons.emplace_back(&EndlessPage(carousel, menu, kModePages - 1, records));
    // The pages lie on top of each other, so just the first starts active.
    for (std::size_t i = 1; i < modes.modeButtons.size(); ++i)
        modes.modeButtons[i]->SetActive(false);

    Ref<ChangeMode> ref(&modes);
    // The arrows are children of the carousel and not of a page, so they stay when a page is
    // hidden. At 35 to 185 from the side edges they keep clear of the 600-wide page title, which
    // starts at 240.
    ui_kit::IconButton(carousel, "ModeLeft", "icon_arrow_left",
                       {.anchor = {0, 0}, .size = {150, 150}, .offset = {110, 300}}, [ref] {
                           if (ref) ref->Left();
                       });
    GameObject& right =
        ui_kit::IconButton(carousel, "ModeRight", "icon_arrow_right",
                           {.anchor = {1, 0}, .size = {150, 150}, .offset = {-110, 300}}, [ref] {
                               if (ref) ref->Right();
                           });
    ui_kit::Role(right, ButtonRole::Kind::NextMode);
    return modes;
}

// The mode of the carousel's page for the leaderboard: the endless battle, or the page's
// level last played, else its first.
int ChosenMode(int page) {
    // Tested first because the last page has no levels; the arithmetic below would give it the
    // numbers 7 to 9.
    if (page >= kModePages - 1) return board_lines::kEndless;
    const int first = page * kLevelsPerPage + 1;
    const int level = Arg::battle.level;
    // Arg::battle.level counts from 1 and the result from 0, hence the final - 1. On page 1, first
    // is 4: a last level of 5 gives 4, while a last level of 2 lies outside the page and gives 3,
    // the page's first level.
    return (level >= first && level < first + kLevelsPerPage ? level : first) - 1;
}

// --- word lists --------------------------------------------------------------------

std::string Sample(const std::vector<std::string>& words) {
    std::string out;
    // Takes at most four words and puts the comma before each one but the first, so a short list
    // leaves no trailing comma. An empty list gives just the ellipsis.
    for (std::size_t i = 0; i < words.size() && i < 4; ++i) out += (i ? ", " : "") + words[i];
    return out + "…";
}

void BuildWords(GameObject& tab, Ref<Menu> menu) {
    TabHeader(tab, Both(TextId::WordsTab), menu);
    const Words names[4] = {Both(TextId::ListLetters), Both(TextId::ListSpace),
                            Both(TextId::ListNature), Both(TextId::ListEducation)};
    // num ties five things together: the name, the Russian and English sample lists, the value
    // given to ChooseDictionary and the saved indexOfDictionary. Reordering the lists would also
    // change what an already saved choice points to.
    for (int num = 0; num < 4; ++num) {
        const std::string rus =
            Sample(*WordStorage::dictionaryArrayRus[static_cast<std::size_t>(num)]);
        const std::string eng =
            Sample(*WordStorage::dictionaryArrayEng[static_cast<std::size_t>(num)]);
        GameObject& button =
            TwoLineButton(tab, "List" + std::to_string(num), names[num], {rus, eng},
                          {.anchor = {0.5f, 0},
                           .size = {820, 140},
                           .offset = {0, 340 + 155 * static_cast<float>(num)}},
                          {});
        // Shown when this list's number is the saved one and ChosenWordList has an empty id. While
        // one of the player's own lists is chosen, none of the four built-in lists is ticked,
        // although the saved number still matches one of them.
        GameObject& mark = ui_kit::Picture(
            button, "Mark", "icon_check",
            {.anchor = {1, 0.5f}, .size = {90, 90}, .offset = {-75, 0}}, pal::kGood);
        // The sample words keep clear of the tick.
        for (Transform* child : button.transform().children())
            if (child->gameObject().name() == "Sub")
                if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
                    // Gives 500. Centred on the 820-wide button the words span 160 to 660, and the
                    // tick covers 700 to 790. TwoLineButton's usual width of 760 would run under
                    // it.
                    rt->size.x = 820 - 60 - 2 * 130;
                }
        auto& choose = button.AddComponent<ChooseDictionary>();
        choose.num = num;
        choose.mark.Reset(&mark);
        ui_kit::BindClick(button, choose, &ChooseDictionary::OnDictionary);
        // The saved choice is marked when the menu opens.
        mark.SetActive(num == Arg::storage.indexOfDictionary && ChosenWordList::id().empty());
    }
    // The player's own lists, after the built-in ones.
    ui_kit::Element(
        tab, "PlayerLists",
        {.anchor = {0.5f, 0}, .size = {1080, 560}, .offset = {0, 890}, .pivot = {0.5f, 0}})
        .AddComponent<PlayerListsPanel>();
    // The practice switch: its label says whether it is on.
    GameObject& practise = ui_kit::TextButton(
        tab, "PracticeSwitch", "", {.anchor = {0.5f, 0}, .size = {820, 100}, .offset = {0, 1370}},
        {}, pal::kButtonDark, 44);
    practise.AddComponent<PracticeSwitch>().label.Reset(&ui_kit::ButtonLabel(practise));
    ui_kit::BindClick(practise, *practise.GetComponent<PracticeSwitch>(), &PracticeSwitch::Toggle);
    // Centred at 1475 and 90 high, so it ends at 1520, exactly the bottom of the tab; there is no
    // room for anything below it.
    GameObject& hint =
        BiText(tab, "Hint", Both(TextId::WordsHint), 36,
               {.anchor = {0.5f, 0}, .size = {900, 90}, .offset = {0, 1475}}, pal::kDimText);
    hint.GetComponent<Label>()->wrap = true;
}

// --- shop --------------------------------------------------------------------------

void BuildShop(GameObject& tab, Ref<Menu> menu) {
    TabHeader(tab, Both(TextId::ShopTab), menu);
    CoinDisplay(tab, {.anchor = {0.5f, 0}, .size = {400, 100}, .offset = {0, 225}});
    for (int i = 0; i < 6; ++i) {
        // Two columns, filled row by row: even numbers go left and odd ones right, and i / 2 is
        // the row. Look 3 lands at x = 255, y = 890. Cards of 480 × 370 leave gaps of 30 both
        // ways, and the last row ends at 1475, inside the tab's 1520.
        const float x = i % 2 == 0 ? -255.0f : 255.0f;
        const float y = 490 + 400 * static_cast<float>(i / 2);
        GameObject& card =
            ui_kit::Panel(tab, "Look" + std::to_string(i),
                          {.anchor = {0.5f, 0}, .size = {480, 370}, .offset = {x, y}});
        ui_kit::Picture(card, "Ship", "player_ship_" + std::to_string(i),
                        {.anchor = {0.5f, 0}, .size = {190, 190}, .offset = {0, 120}});

        // One place, 75 above the card's bottom edge, for the Equipped text, the equip button and
        // the buy button. They are stacked in that order, so what the player sees depends on which
        // of the buttons are active.
        const Place slot{.anchor = {0.5f, 1}, .size = {400, 110}, .offset = {0, -75}};
        // Seen only when neither button is: the equipped look.
        BiText(card, "Equipped", Both(TextId::Equipped), 50, slot, pal::kGood,
               ui_kit::Weight::Bold);

        // Both buttons get empty handlers here, because the Product that answers their clicks
        // needs references to them and is added afterwards.
        GameObject& equip =
            BiButton(card, "Equip", Both(TextId::Equip), slot, {}, pal::kButton, 52);
        // Drawn after the equip button in the same place, so it covers it until bought.
        const std::int32_t price = kPrices[i];
        GameObject& buy =
            ui_kit::TextButton(card, "Buy", std::to_string(price) + "$", slot, {}, kBuy, 52);

        // Refused: the price shakes and the note says, over the card's top edge, clear of
        // the ship, how many coins are missing.
        GameObject& note = ui_kit::Panel(
            card, "NotEnoughCoins", {.anchor = {0.5f, 0}, .size = {460, 70}, .offset = {0, 36}},
            {0.35f, 0.05f, 0.1f, 0.95f}, "", ui_kit::Presses::PassThrough);
        GameObject& noteText =
            ui_kit::Text(note, "Text", "", 40, {.anchor = {0.5f, 0.5f}, .size = {440, 62}},
                         pal::kText, ui_kit::Weight::Bold);
        auto& cue = card.AddComponent<RefusalCue>();
        cue.noteText.Reset(noteText.GetComponent<Label>());
        // The animation is put on the label's own object and not on the button, so the price moves
        // while the button under it stays still.
        cue.shake.Reset(&ui_kit::ButtonLabel(buy).gameObject().AddComponent<UiAnimation>());
        cue.note.Reset(&note);

        // Product and RefusalCue both sit on the card and are connected by hand here. A reference
        // left out of this list would be left as Product's default, so a new field has to be
        // filled in here for each card.
        auto& p = card.AddComponent<Product>();
        p.index = i;
        p.buyButton.Reset(&buy);
        p.equipButton.Reset(&equip);
        // The same value goes to BuyWordship in the click handler below, which keeps the price
        // used for display and the price used for buying equal. Change both together.
        p.shownPrice = price;
        p.buyImage.Reset(buy.GetComponent<Image>());
        p.priceText.Reset(&ui_kit::ButtonLabel(buy));
        p.affordable = kBuy;
        p.unaffordable = kOutOfReach;
        p.priceUnaffordable = kPriceOutOfReach;
        p.refusal.Reset(&cue);
        ui_kit::BindClick(equip, p, &Product::EquipWordship);
        // price is captured by value, since the variable ends with this turn of the loop while the
        // handler is called much later.
        ui_kit::BindClick(buy, p, [price](Product& product) { product.BuyWordship(price); });
    }
}

// --- settings ----------------------------------------------------------------------

// The battle keyboard as the battle shows it: same size, same place, both layouts.
GameObject& PreviewKeyboard(GameObject& tab) {
    // Opaque, so the hint beneath never shows through the picture's soft edges.
    GameObject& keyboard = ui_kit::Panel(
        tab, "KeyboardPreview",
        {.anchor = {0.5f, 1}, .size = {1080, kKeyboardHeight}, .offset = {}, .pivot = {0.5f, 1}},
        {0.06f, 0.08f, 0.18f, 1}, "", ui_kit::Presses::PassThrough);
    // Square corners, because the strip is as wide as the column and meets its side and bottom
    // edges.
    keyboard.GetComponent<Image>()->cornerRadius = 0;
    ui_kit::Panel(keyboard, "Frame", {}, {1, 1, 1, 1}, "panel", ui_kit::Presses::PassThrough)
        .GetComponent<RectTransform>()
        ->Fill();
    auto& lang = keyboard.AddComponent<KeyboardLanguage>();
    auto ignore = [](const std::string&) {};  // a preview types nothing
    // Both layouts are built into the same parent and handed to KeyboardLanguage, so the preview
    // has a Russian and an English keyboard ready from the start.
    lang.keyboardRus.Reset(&BuildKeyboard(keyboard, KeyboardLayout::Russian, ignore));
    lang.keyboardEng.Reset(&BuildKeyboard(keyboard, KeyboardLayout::English, ignore));
    // Pops in when the slider is first moved; MasterSettings speeds it up while dragging.
    auto& pop = keyboard.AddComponent<UiAnimation>();
    pop.keys = {{0, 0.94f, 0}, {0.3f, 1, 1}};
    pop.useGameTime = false;
    return keyboard;
}

GameObject& WidthSlider(GameObject& tab, const Place& place) {
    Slider& slider = ui_kit::SliderBar(tab, "KeyboardSlider", place, kKeyboardScaleMin,
                                       kKeyboardScaleMax, ui_kit::Dragging::Draggable);
    // The saved width goes in before BuildSettings attaches onValueChanged, so opening the menu
    // cannot count as moving the slider and bring up the preview.
    slider.SetValueWithoutNotify(Arg::storage.keyboardScaleX);
    return slider.gameObject();
}

// An icon button with its name under it, and under that whether it is on or off.
GameObject& Toggle(GameObject& tab, const std::string& name, const std::string& icon, Words label,
                   float x, std::function<void()> onClick, MasterSettings::ToggleLook& look) {
    GameObject& button = ui_kit::IconButton(
        tab, name, icon, {.anchor = {0.5f, 0}, .size = {230, 230}, .offset = {x, 350}},
        std::move(onClick));
    BiText(tab, name + "Label", label, 50,
           {.anchor = {0.5f, 0}, .size = {400, 70}, .offset = {x, 505}});
    // The On and Off texts share this one place and both are created here, neither of them hidden.
    // Which one shows is not settled in this function: look receives both, along with the button's
    // image and icon, for MasterSettings to use.
    const Place state{.anchor = {0.5f, 0}, .size = {400, 56}, .offset = {x, 575}};
    look.button.Reset(button.GetComponent<Image>());
    look.icon.Reset(&ui_kit::IconOf(button));
    look.onText.Reset(
        &BiText(tab, name + "On", Both(TextId::On), 44, state, pal::kGood, ui_kit::Weight::Bold));
    look.offText.Reset(
        &BiText(tab, name + "Off", Both(TextId::Off), 44, state, pal::kBad, ui_kit::Weight::Bold));
    return button;
}

void BuildSettings(GameObject& tab, Ref<Menu> menu) {
    TabHeader(tab, Both(TextId::SettingsTab), menu);
    // Must come before the toggles: each Toggle call writes its references straight into soundLook
    // or musicLook of this component, and the handlers hold a Ref to it.
    auto& settings = tab.AddComponent<MasterSettings>();
    Ref<MasterSettings> ref(&settings);

    Toggle(
        tab, "Sounds", "icon_sound", Both(TextId::Sounds), -220,
        [ref] {
            if (ref) ref->OnOffSounds();
        },
        settings.soundLook);
    Toggle(
        tab, "Music", "icon_music", Both(TextId::Music), 220,
        [ref] {
            if (ref) ref->OnOffMusic();
        },
        settings.musicLook);

    BiText(tab, "WidthLabel", Both(TextId::KeyboardWidth), 56,
           {.anchor = {0.5f, 0}, .size = {860, 100}, .offset = {0, 700}}, pal::kText,
           ui_kit::Weight::Bold);
    GameObject& track =
        WidthSlider(tab, {.anchor = {0.5f, 0}, .size = {820, 70}, .offset = {0, 830}});
    auto* slider = track.GetComponent<Slider>();
    // The new value is dropped because ChangeKeyboardSize takes no argument; the settings get the
    // slider itself through keyboardSlider further down.
    slider->onValueChanged = [ref](float) {
        if (ref) ref->ChangeKeyboardSize();
    };
    slider->onRelease = [ref] {
        if (ref) ref->KeyboardDisable();
    };
    BiText(tab, "Narrow", Both(TextId::Narrower), 40,
           {.anchor = {0.5f, 0}, .size = {300, 60}, .offset = {-260, 930}}, pal::kDimText);
    BiText(tab, "Wide", Both(TextId::Wider), 40,
           {.anchor = {0.5f, 0}, .size = {300, 60}, .offset = {260, 930}}, pal::kDimText);

    // Where the preview shows: seen only while the preview is hidden.
    GameObject& hint =
        BiText(tab, "PreviewHint", Both(TextId::PreviewHint), 44,
               {.anchor = {0.5f, 1}, .size = {860, 160}, .offset = {0, -kKeyboardHeight / 2}},
               pal::kDimText);
    hint.GetComponent<Label>()->wrap = true;

    // Created after the hint, so it is drawn over it; both occupy the same strip at the bottom of
    // the tab.
    GameObject& keyboard = PreviewKeyboard(tab);
    // Gives the hidden preview the saved width, so that it does not start at the default one when
    // it first appears.
    keyboard_width::Apply(keyboard, Arg::storage.keyboardScaleX);
    keyboard.SetActive(false);
    settings.keyboard.Reset(&keyboard);
    settings.keyboardSlider.Reset(slider);
    settings.previewHint.Reset(&hint);
}

}  // namespace

namespace scenes {

// The order matters: Menu has to exist before the handlers that hold its Ref, and the five tabs
// before BuildHome, whose buttons point to them. The tabs are hidden once their contents are
// built.
void BuildMenu(Engine& engine) {
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.transform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>();

    GameObject& canvas = ui_kit::ScreenCanvas(engine, "MenuCanvas", layout::screen::kMenu);
    auto& menu = canvas.AddComponent<Menu>();
    Ref<Menu> ref(&menu);

    GameObject& column = Column(canvas);
    auto& title = ui_kit::Picture(column, "Title", "title",
                                  {.anchor = {0.5f, 0}, .size = {860, 300}, .offset = {0, 200}});
    LayOutByOrientation(title, {0.22f, 0.5f}, kLandscapeTitleScale);
    auto& pop = title.AddComponent<UiAnimation>();
    pop.keys = {{0, 0.9f, 0.4f}, {0.4f, 1, 1}};
    pop.useGameTime = false;

    std::vector<Ref<GameObject>> tabs;
    // The position in this list is the tab's number throughout the scene: the builders below, the
    // buttons in BuildHome and the back button, which relies on Home being 0.
    for (const char* name : {"Home", "PlayTab", "WordsTab", "ShopTab", "SettingsTab"})
        tabs.emplace_back(&Tab(column, name));
    menu.tabs = tabs;

    BuildHome(*tabs[0], ref, tabs, Ref<StatsScreen>(AddStatsScreen(engine)));
    Ref<ChangeMode> carousel(&BuildPlay(*tabs[1], ref));
    BuildWords(*tabs[2], ref);
    BuildShop(*tabs[3], ref);
    BuildSettings(*tabs[4], ref);
    for (std::size_t i = 1; i < tabs.size(); ++i) tabs[i]->SetActive(false);

    // The page is looked up each time the overlay asks, so it follows the carousel. Without a
    // carousel the answer is 0, the same number ChosenMode gives for level 1.
    AddLeaderboardOverlay(engine).chosenMode = [carousel] {
        return carousel ? ChosenMode(carousel->page()) : 0;
    };
    AddStorageNotice(engine);
}

}  // namespace scenes
