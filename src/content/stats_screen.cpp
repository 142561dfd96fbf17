/*
 * Shows the typing statistics of the language in use on one card, with a heatmap, a chart, text
 * lines and a reset that asks first. AddStatsScreen creates the component and its hidden canvas,
 * and Build does nothing until that canvas is set. Opening, resetting and a change of screen shape
 * all go through Build, which destroys the old content and points content_, heatmap_, keyDetail_
 * and confirm_ at the new parts. Button handlers reach the component through a Ref that they test
 * first.
 */
#include "content/stats_screen.hpp"

#include <algorithm>

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "battle/layout.hpp"
#include "coach/stats_texts.hpp"
#include "coach/typing_stats_store.hpp"
#include "content/stats_heatmap.hpp"
#include "content/ui_chart.hpp"
#include "content/ui_kit.hpp"
#include "platform/screen_shape.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

using namespace platform;
using ui_kit::Place;
namespace pal = ui_kit::palette;

namespace {

constexpr Color kCard{0.08f, 0.10f, 0.22f, 1};
constexpr Color kSpeed{0.36f, 0.56f, 1, 1};
constexpr Color kDanger{0.62f, 0.16f, 0.16f, 1};
constexpr Color kQuestion{0.13f, 0.16f, 0.32f, 1};  // opaque: nothing shows through
// The most a landscape card may grow; a portrait card is never enlarged.
constexpr float kLandscapeScale = 1.3f;

// Where everything sits on the card: one column on a portrait screen, two side by side on
// a landscape one (the keyboard and its figures left, the chart and the totals right).
struct Slots {
    Vec2 card;
    // SlotsFor fills these by position, so their order here must match the order of its entries.
    Place last, heatmap, detail, weakest, missed, chart, totals, reset;
};

Slots SlotsFor(bool landscape) {
    const Vec2 top{0.5f, 0};
    const Vec2 topPivot{0.5f, 0};
    if (!landscape)
        return {{1040, 1840},
                {top, {960, 60}, {0, 190}},
                {top, {1000, 470}, {0, 240}, topPivot},
                {top, {980, 100}, {0, 765}},
                {top, {980, 90}, {0, 860}},
                {top, {980, 130}, {0, 975}},
                {top, {1000, 480}, {0, 1050}, topPivot},
                {top, {980, 100}, {0, 1600}},
                {top, {600, 110}, {0, 1740}}};
    // Columns 1040 wide centred at -550 and 550 span -1070 to -30 and 30 to 1070. That leaves 60
    // between them and 30 at each edge of the 2200 wide card.
    constexpr float kLeft = -550, kRight = 550, kColumn = 1040;
    return {{2200, 1440},
            {top, {kColumn, 60}, {kLeft, 190}},
            {top, {kColumn, 520}, {kLeft, 240}, topPivot},
            {top, {kColumn, 110}, {kLeft, 830}},
            {top, {kColumn, 90}, {kLeft, 940}},
            {top, {kColumn, 150}, {kLeft, 1070}},
            {top, {kColumn, 900}, {kRight, 190}, topPivot},
            {top, {kColumn, 110}, {kRight, 1170}},
            {top, {600, 110}, {kRight, 1320}}};
}

// A short landscape window needs larger parts to stay readable: the card grows to nearly
// fill the screen's height, as far as its width allows.
float CardScale(const Slots& slots, const ScreenShape& shape) {
    const Vec2 canvas = shape.canvasSize();
    const bool landscape = shape.landscape();
    // The tighter direction decides, with 3 % of the canvas left free. A 2400 by 1500 landscape
    // canvas gives about 1.06 by width and 1.01 by height, so 1.01 is used; on a 4000 by 2000 one
    // the height would allow 1.35, and the limit of 1.3 applies.
    const float fit = std::min(canvas.x * 0.97f / slots.card.x, canvas.y * 0.97f / slots.card.y);
    return landscape ? std::min(fit, kLandscapeScale) : std::min(fit, 1.0f);
}

// The key under which statistics are read and reset; both use this function, so a reset clears the
// same language the card shows.
std::string LanguageCode() { return Arg::storage.language.Shown().stored(); }

enum class Wrapping : bool { OneLine, Wrapped };

GameObject& Line(GameObject& parent, const std::string& name, const std::string& text, float font,
                 const Place& place, Color color = pal::kText,
                 Wrapping wrapping = Wrapping::OneLine) {
    GameObject& obj = ui_kit::Text(parent, name, text, font, place, color);
    // Wrapping is set on the finished label, so a long text runs over several lines only where the
    // caller asks for it.
    obj.GetComponent<Label>()->wrap = wrapping == Wrapping::Wrapped;
    return obj;
}

ui_kit::ChartData ChartOf(const LanguageStats& stats, bool ru) {
    ui_kit::ChartData data;
    // Takes the last entries of the history, or all of them when there are fewer. With no history
    // the loop does not run and both series stay empty.
    const std::size_t shown = std::min(stats.history.size(), StatsScreen::kChartBattles);
    const auto from = stats.history.end() - static_cast<std::ptrdiff_t>(shown);
    float fastest = 0;
    for (auto it = from; it != stats.history.end(); ++it) {
        data.bars.values.push_back(static_cast<float>(it->wpm));
        // Accuracy is stored as a share from 0 to 1, while the axis runs to 100.
        data.dots.values.push_back(static_cast<float>(it->accuracy * 100));
        fastest = std::max(fastest, static_cast<float>(it->wpm));
    }
    data.bars.max = ui_kit::NiceAxisTop(fastest);
    data.bars.color = kSpeed;
    data.bars.title = texts::Get(TextId::SpeedChart, ru);
    data.dots.max = 100;
    data.dots.color = pal::kAccent;
    data.dots.title = texts::Get(TextId::AccuracyChart, ru);
    data.dots.unit = "%";
    data.xTitle =
        texts::Get(TextId::ChartBattles, ru, {std::to_string(StatsScreen::kChartBattles)});
    // Numbers the columns by the total count of battles, not by their place in the history: after
    // 57 battles with 20 shown, the first column is 38 and the last 57.
    data.firstColumn = static_cast<int>(stats.battles - static_cast<std::int64_t>(shown)) + 1;
    data.emptyText = texts::Get(TextId::ChartEmpty, ru);
    return data;
}

}  // namespace

// False until a canvas has been set, and also while it is switched off.
bool StatsScreen::isOpen() const { return screen && screen->activeSelf(); }

void StatsScreen::OnFrame() {
    // The change counter is compared with the one noted by Build, so the card is laid out again
    // once per change of shape and only while open.
    if (isOpen() && builtForShape_ != engine().screenShape().changes()) {
        // Build creates a new confirmation that is hidden, so whether the question was showing
        // must be read before and put back after.
        const bool asking = confirm_ && confirm_->activeSelf();
        Build();
        if (confirm_) confirm_->SetActive(asking);
    }
}

void StatsScreen::Open() {
    SoundManager::PlaySound(sounds::kButton);
    // Built anew on each opening, so battles fought and a language or shape changed while it was
    // closed are taken in.
    Build();
    if (screen) screen->SetActive(true);
}

void StatsScreen::Close() {
    SoundManager::PlaySound(sounds::kButton);
    if (screen) screen->SetActive(false);
}

// Handles a press on a heatmap key: the detail line is replaced by the figures of that letter,
// read from the store at that moment, and the key is marked.
void StatsScreen::ShowKey(const std::string& letter) {
    SoundManager::PlaySound(sounds::kButton);
    if (keyDetail_)
        keyDetail_->text =
            stats_texts::KeyDetail(letter, TypingStatsStore::Stats().Of(LanguageCode()),
                                   Arg::storage.language.IsRussian());
    if (heatmap_) stats_heatmap::Select(*heatmap_, letter);
}

void StatsScreen::AskReset() {
    SoundManager::PlaySound(sounds::kButton);
    if (confirm_) confirm_->SetActive(true);
}

void StatsScreen::CancelReset() {
    SoundManager::PlaySound(sounds::kButton);
    if (confirm_) confirm_->SetActive(false);
}

void StatsScreen::ConfirmReset() {
    SoundManager::PlaySound(sounds::kButton);
    // The reset must come before Build, which draws from the store. Build also closes the
    // question, since the new confirmation starts hidden.
    TypingStatsStore::ResetLanguage(LanguageCode());
    Build();
}

void StatsScreen::Build() {
    if (!screen) return;
    if (content_) engine().Destroy(*content_);
    const bool ru = Arg::storage.language.IsRussian();
    const LanguageStats& stats = TypingStatsStore::Stats().Of(LanguageCode());
    const bool landscape = engine().screenShape().landscape();
    const Slots slots = SlotsFor(landscape);
    // Noted on each build; otherwise OnFrame would see a difference and rebuild on every frame.
    builtForShape_ = engine().screenShape().changes();
    const Ref<StatsScreen> self(*this);

    GameObject& content = ui_kit::Group(*screen, "StatsContent");
    content_.Reset(&content);
    GameObject& card = ui_kit::Panel(content, "Card", {{0.5f, 0.5f}, slots.card}, kCard);
    const float scale = CardScale(slots, engine().screenShape());
    // Scales the card as a whole, so the sizes and offsets of everything on it, the confirmation
    // included, stay in the card's own units.
    card.transform().SetLocalScale({scale, scale, 1});
    GameObject& back =
        ui_kit::IconButton(card, "StatsBack", "icon_back",
                           {.anchor = {0, 0}, .size = {130, 130}, .offset = {95, 90}}, [self] {
                               if (self) self->Close();
                           });
    back.AddComponent<KeyBinding>().escape = true;
    Line(card, "Title", std::string(texts::Get(TextId::StatisticsTitle, ru)), 76,
         {.anchor = {0.5f, 0}, .size = {700, 110}, .offset = {0, 90}}, pal::kAccent)
        .GetComponent<Label>()
        ->bold = true;
    Line(card, "LastBattle", stats_texts::LastBattle(stats, ru), 44, slots.last);

    GameObject& heatmap = stats_heatmap::Build(
        card, slots.heatmap, ru ? KeyboardLayout::Russian : KeyboardLayout::English, stats,
        [self](const std::string& letter) {
            if (self) self->ShowKey(letter);
        });
    heatmap_.Reset(&heatmap);
    // Starts with the hint about how many presses a key needs before it is judged; ShowKey later
    // overwrites the same label through keyDetail_.
    GameObject& detail = Line(card, "KeyDetail",
                              texts::Get(TextId::KeyHint, ru, {std::to_string(kMinPressesToJudge)}),
                              36, slots.detail, pal::kDimText, Wrapping::Wrapped);
    keyDetail_.Reset(detail.GetComponent<Label>());
    Line(card, "Weakest", stats_texts::WeakestLetters(stats, ru), 38, slots.weakest, pal::kAccent,
         Wrapping::Wrapped);
    Line(card, "MissedWords", stats_texts::MissedWords(stats, ru), 36, slots.missed, pal::kText,
         Wrapping::Wrapped);
    ui_kit::Chart(card, "Chart", slots.chart, ChartOf(stats, ru));
    Line(card, "Totals", stats_texts::Totals(stats, ru), 38, slots.totals, pal::kDimText,
         Wrapping::Wrapped);
    ui_kit::TextButton(
        card, "ResetStats", std::string(texts::Get(TextId::ResetStats, ru)), slots.reset,
        [self] {
            if (self) self->AskReset();
        },
        kDanger, 46);

    // The confirmation covers the card until answered.
    GameObject& confirm = ui_kit::Group(card, "ResetConfirm");
    auto& dim = confirm.AddComponent<Image>();
    dim.color = {0, 0, 0.03f, 0.75f};
    dim.cornerRadius = 36;
    // Takes taps that land beside the box, so the card's buttons beneath cannot be pressed while
    // the question is open.
    dim.raycastTarget = true;
    GameObject& box =
        ui_kit::Panel(confirm, "Box", {.anchor = {0.5f, 0.5f}, .size = {860, 520}}, kQuestion);
    Line(box, "Question", std::string(texts::Get(TextId::ResetStatsQuestion, ru)), 46,
         {.anchor = {0.5f, 0}, .size = {760, 220}, .offset = {0, 150}}, pal::kText,
         Wrapping::Wrapped);
    // Two buttons 340 wide centred at -190 and 190 leave 40 between them inside the 860 wide box.
    ui_kit::TextButton(
        box, "ConfirmReset", std::string(texts::Get(TextId::Reset, ru)),
        {.anchor = {0.5f, 0}, .size = {340, 130}, .offset = {-190, 400}},
        [self] {
            if (self) self->ConfirmReset();
        },
        kDanger, 50);
    ui_kit::TextButton(
        box, "CancelReset", std::string(texts::Get(TextId::Cancel, ru)),
        {.anchor = {0.5f, 0}, .size = {340, 130}, .offset = {190, 400}},
        [self] {
            if (self) self->CancelReset();
        },
        pal::kButton, 50)
        .AddComponent<KeyBinding>()
        .escape = true;
    // Starts hidden; AskReset shows it, and OnFrame shows it again if a rebuild interrupted the
    // question.
    confirm.SetActive(false);
    confirm_.Reset(&confirm);
}

StatsScreen& AddStatsScreen(Engine& engine) {
    GameObject& holder = engine.CreateObject("StatsScreen");
    // The component sits on the holder and not on the canvas, so hiding the canvas does not switch
    // off the object that has to open it again.
    auto& stats = holder.AddComponent<StatsScreen>();
    GameObject& screen =
        ui_kit::ScreenCanvas(engine, "StatsCanvas", layout::screen::kStats, &holder);
    ui_kit::Shade(screen, {0, 0, 0, 0.78f});
    // Starts closed and without content; the first Open builds the card.
    screen.SetActive(false);
    stats.screen.Reset(&screen);
    return stats;
}
