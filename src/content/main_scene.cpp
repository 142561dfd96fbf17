// The battle scene "MainScene": the camera "Камера" with the ship registry and the camera
// shake, the base, the ship controller with the wave director, the battle display, the
// keyboard in both layouts, the pause control and the game-over panel. Laid out on the
// 1080 × 1920 portrait canvas; the world camera shows the whole battle field between the
// display's band and the keyboard (which takes the bottom 28 % of the screen), with the
// base just above the keys.
#include <functional>
#include <string>
#include <vector>

#include "battle/attack_board.hpp"
#include "battle/auto_destroy.hpp"
#include "battle/battle_field.hpp"
#include "battle/camera_shake.hpp"
#include "battle/defender.hpp"
#include "battle/drift.hpp"
#include "battle/field_view.hpp"
#include "battle/first_battle_hint.hpp"
#include "battle/game_controller.hpp"
#include "battle/hit_feedback.hpp"
#include "battle/layout.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/main_controller.hpp"
#include "battle/object_spawner.hpp"
#include "battle/pause.hpp"
#include "battle/replay_feed.hpp"
#include "battle/ship_tap.hpp"
#include "battle/starfield.hpp"
#include "battle/typing_clock.hpp"
#include "battle/wordships_manager.hpp"
#include "content/battle_templates.hpp"
#include "content/contact_layers.hpp"
#include "content/keyboard_fold.hpp"
#include "content/keyboard_layout.hpp"
#include "content/leaderboard_overlay.hpp"
#include "content/scenes.hpp"
#include "content/stats_screen.hpp"
#include "content/storage_notice.hpp"
#include "content/ui_kit.hpp"
#include "menus/change_skin.hpp"
#include "menus/keyboard_language.hpp"
#include "platform/orientation_layout.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

using namespace platform;
using ui_kit::Place;
namespace pal = ui_kit::palette;

namespace {

constexpr Vec3 kShipControllerPosition{0, battle_field::kTop, 0};
// In landscape the keyboard grows for two thumbs or ten fingers, and the world rises with it.
constexpr float kLandscapeKeyboardScale = 1.3f;
// The HUD and the panels grow too, so that their texts stay readable on a short window.
constexpr float kLandscapeHudScale = 1.4f;
constexpr float kLandscapePanelScale = 1.3f;
constexpr float kStreakAtStart = 25;    // the bar's maximum before the first level-up
constexpr float kBaseLineWidth = 60;    // wider than any screen's field
// Opaque: the battle field ends at its lower edge, and nothing behind it shows through.
constexpr Color kTopBar{0.05f, 0.07f, 0.16f, 1};
// The game-over box: the last wave's banner never shows through it.
constexpr Color kOpaquePanel{pal::kPanel.r, pal::kPanel.g, pal::kPanel.b, 1};
constexpr Color kPlay{0.18f, 0.62f, 0.34f, 1};  // the menu's colour for going into battle
constexpr Color kLifeLost{0.25f, 0.27f, 0.35f, 0.55f};

// Texts are chosen when the scene is built; the language cannot change during a battle.
std::string Say(TextId id) { return std::string(texts::Get(id, Arg::storage.language)); }

GameObject& BuildCamera(Engine& engine) {
    GameObject& camera = engine.CreateObject("Камера");
    camera.transform().SetLocalPosition({0, 0, -10});
    camera.AddComponent<Camera>().orthographicSize = 5;
    camera.AddComponent<WordshipsManager>();
    camera.AddComponent<CameraShake>();
    return camera;
}

// The base: the equipped look of the player's ship on its landing pad.
GameObject& BuildBase(Engine& engine) {
    GameObject& base = engine.CreateObject("Defender");
    base.SetTag(battle_templates::kPlayerTag);
    base.transform().SetPosition(layout::kBasePosition);
    GameObject& pad = engine.CreateObject("Pad", &base);
    pad.transform().SetLocalPosition({0, -0.12f, 0});
    auto& padSprite = pad.AddComponent<SpriteRenderer>();
    padSprite.picture = "base";
    padSprite.size = {1.7f, 0.6f};
    auto& look = base.AddComponent<SpriteRenderer>();
    look.picture = "player_ship_0";
    look.size = {1.0f, 1.0f};
    look.sortingOrder = layout::world::kBase;
    base.AddComponent<ChangeSkin>();
    // The trail to the locked ship: dots that follow it, drawn under the shells.
    auto& trail = base.AddComponent<TargetTrail>();
    for (int i = 0; i < TargetTrail::kDots; ++i) {
        GameObject& dot = engine.CreateObject("TrailDot", &base);
        auto& glow = dot.AddComponent<SpriteRenderer>();
        glow.picture = "trail_dot";
        glow.size = {0.26f, 0.26f};
        glow.sortingOrder = layout::world::kMarker;
        dot.SetActive(false);
        trail.dots[static_cast<std::size_t>(i)].Reset(&dot);
    }
    // A life lost: the screen flashes red and the base rocks.
    GameObject& flashCanvas =
        ui_kit::ScreenCanvas(engine, "LifeLostCanvas", layout::screen::kLifeLost);
    GameObject& flash = ui_kit::Group(flashCanvas, "LifeLostFlash");
    auto& red = flash.AddComponent<Image>();
    red.color = {0.9f, 0.05f, 0.08f, 0};
    flash.SetActive(false);
    base.AddComponent<BaseHitFeedback>().flash.Reset(&flash);
    base.AddComponent<Rigidbody2D>().bodyType = Rigidbody2D::BodyType::Static;
    auto& area = base.AddComponent<Collider2D>();
    area.shape = Collider2D::Shape::Box;
    // The base guards the whole line it stands on: ships fly straight down to it in their
    // lanes, wherever on the field's width they are (a wide screen included).
    area.size = {kBaseLineWidth, 0.8f};
    contact_layers::MakeBase(area);
    base.AddComponent<Defender>();
    return base;
}

// The streak bar: the fill grows with the streak; the player cannot drag it.
Slider& BuildStreakBar(GameObject& parent, const Place& place) {
    Slider& slider = ui_kit::SliderBar(parent, "StreakBar", place, 0, kStreakAtStart,
                                       ui_kit::Dragging::Fixed, {0.14f, 0.18f, 0.36f, 1});
    return slider;
}

// Wave, coins, lives, the streak bar with the coin level, and the message banner.
GameObject& BuildDisplay(GameObject& canvas, MainController& mc) {
    // The bar's band spans the screen's whole width; its contents keep to the middle.
    GameObject& band =
        ui_kit::Panel(canvas, "TopBand",
                      {.anchor = {0.5f, 0}, .size = {0, 275}, .offset = {}, .pivot = {0.5f, 0}},
                      kTopBar, "", ui_kit::Presses::PassThrough);
    band.GetComponent<Image>()->cornerRadius = 0;
    auto& bandRect = *band.GetComponent<RectTransform>();
    bandRect.anchorMin = {0, 0};
    bandRect.anchorMax = {1, 0};
    GameObject& top = ui_kit::Element(
        canvas, "TopBar",
        {.anchor = {0.5f, 0}, .size = {1080, 275}, .offset = {}, .pivot = {0.5f, 0}});
    ui_kit::ScaleInLandscape(top, kLandscapeHudScale);
    ui_kit::PlaceInLandscape(band, [](auto& landscape) { landscape.size.y *= kLandscapeHudScale; });

    ui_kit::Text(top, "WaveCaption", Say(TextId::WaveCaption), 34,
                 {.anchor = {0, 0}, .size = {220, 50}, .offset = {130, 45}}, pal::kDimText,
                 ui_kit::Weight::Bold);
    mc.waveText = ui_kit::Text(top, "WaveText", "", 80,
                               {.anchor = {0, 0}, .size = {220, 100}, .offset = {130, 118}},
                               pal::kText, ui_kit::Weight::Bold)
                      .GetComponent<Label>();

    ui_kit::Picture(top, "CoinsIcon", "coin",
                    {.anchor = {0, 0}, .size = {76, 76}, .offset = {400, 90}});
    mc.coinsText =
        ui_kit::Text(top, "CoinsText", "", 66,
                     {.anchor = {0, 0}, .size = {320, 96}, .offset = {460, 90}, .pivot = {0, 0.5f}},
                     pal::kText, ui_kit::Weight::Bold)
            .GetComponent<Label>();
    mc.coinsText->horizontal = Align::Start;

    for (std::size_t i = 0; i < mc.healthImg.size(); ++i) {
        const float x = 70 + 86.0f * static_cast<float>(i);
        mc.healthImg[i] = ui_kit::Picture(top, "Life" + std::to_string(i), "life",
                                          {.anchor = {0, 0}, .size = {70, 70}, .offset = {x, 220}})
                              .GetComponent<Image>();
    }
    mc.normalColorHealth = {1, 1, 1, 1};
    mc.failColorHealth = kLifeLost;

    Slider& streak =
        BuildStreakBar(top, {.anchor = {0, 0}, .size = {440, 34}, .offset = {560, 220}});
    mc.sliderCoinLevel = &streak;
    // What the bar fills: hits in a row raise the coins each ship pays (the "× N" beside it).
    ui_kit::Text(top, "StreakCaption", Say(TextId::StreakCaption), 32,
                 {.anchor = {0, 0}, .size = {500, 46}, .offset = {560, 174}}, pal::kDimText,
                 ui_kit::Weight::Bold);
    const Ref<MainController> display(mc);
    streak.onValueChanged = [display](float) {
        if (display) display->UploadSliderCoinLevel();
    };

    // The coin level: coins paid per ship; it pulses when it rises.
    ui_kit::Picture(top, "CoinLevelIcon", "coin",
                    {.anchor = {0, 0}, .size = {54, 54}, .offset = {850, 220}});
    ui_kit::Text(top, "CoinLevelTimes", "×", 44,
                 {.anchor = {0, 0}, .size = {40, 60}, .offset = {895, 220}}, pal::kDimText,
                 ui_kit::Weight::Bold);
    GameObject& level = ui_kit::Text(top, "CoinLevel", std::to_string(Arg::battle.coinLevel), 64,
                                     {.anchor = {0, 0}, .size = {120, 80}, .offset = {965, 220}},
                                     pal::kAccent, ui_kit::Weight::Bold);
    auto& pulse = level.AddComponent<UiAnimation>();
    pulse.keys = {{0, 1.9f, 1}, {0.18f, 0.9f, 1}, {0.32f, 1, 1}};
    mc.textCoinLevel = level.GetComponent<Label>();

    // The message banner pops in, stays a while and fades; re-shown for every message.
    GameObject& message =
        ui_kit::Element(canvas, "Message", {.anchor = {0.5f, 0.34f}, .size = {1000, 180}});
    ui_kit::ScaleInLandscape(message, kLandscapePanelScale);
    ui_kit::Panel(message, "Backdrop", {.anchor = {0.5f, 0.5f}, .size = {1000, 180}},
                  {0.03f, 0.04f, 0.12f, 0.72f}, "", ui_kit::Presses::PassThrough);
    mc.messageText =
        ui_kit::Text(message, "MessageText", "", 76, {.anchor = {0.5f, 0.5f}, .size = {940, 150}},
                     pal::kAccent, ui_kit::Weight::Bold)
            .GetComponent<Label>();
    auto& banner = message.AddComponent<UiAnimation>();
    banner.keys = {{0, 0.5f, 0}, {0.2f, 1.08f, 1}, {0.35f, 1, 1}, {2.2f, 1, 1}, {2.8f, 1, 0}};
    message.SetActive(false);
    mc.messageObj = &message;

    // The first battle's hint, over the middle of the field, clear of where ships come in.
    GameObject& hint =
        ui_kit::Element(canvas, "Hint", {.anchor = {0.5f, 0.5f}, .size = {1040, 80}});
    ui_kit::ScaleInLandscape(hint, kLandscapeHudScale);
    ui_kit::Panel(hint, "Backdrop", {.anchor = {0.5f, 0.5f}, .size = {1040, 80}},
                  {0.03f, 0.04f, 0.12f, 0.72f}, "", ui_kit::Presses::PassThrough);
    ui_kit::Text(hint, "HintText", Say(TextId::FirstBattleHint), 42,
                 {.anchor = {0.5f, 0.5f}, .size = {1000, 70}}, pal::kText);
    hint.AddComponent<FirstBattleHint>();
    return band;
}

// The keyboard panel: both layouts; the one of the current language shows.
GameObject& BuildKeyboardPanel(Engine& engine, GameObject& base, WordshipsManager& registry,
                               const Template& shell) {
    GameObject& canvas = ui_kit::ScreenCanvas(engine, "KeyboardCanvas", layout::screen::kKeyboard);
    // The area scales the keyboard for the orientation around its bottom centre; the panel's
    // own scale is the player's keyboard width.
    GameObject& area =
        ui_kit::Element(canvas, "KeyboardArea",
                        {.anchor = {0.5f, 1}, .size = {0, 0}, .offset = {}, .pivot = {0.5f, 1}});
    auto& areaRect = *area.GetComponent<RectTransform>();
    areaRect.anchorMin = {0, 0};
    areaRect.anchorMax = {1, 1};
    auto& shape = ui_kit::PlaceInLandscape(
        area, [](auto& landscape) { landscape.scale = kLandscapeKeyboardScale; });
    GameObject& panel = ui_kit::Panel(area, "KeyboardPanel",
                                      {.anchor = {0.5f, 1},
                                       .size = {1080, layout::kKeyboardHeight},
                                       .offset = {},
                                       .pivot = {0.5f, 1}},
                                      {0.06f, 0.08f, 0.18f, 0.96f}, "panel");
    // Folding only moves the panel out of the screen: the field view's fit follows.
    auto& fold = canvas.AddComponent<KeyboardFold>();
    fold.panel.Reset(&panel);
    fold.landscapeScale = kLandscapeKeyboardScale;
    const Ref<KeyboardFold> folding(fold);
    shape.Apply();
    // Brings the folded keys back.
    GameObject& unfold = ui_kit::IconButton(
        canvas, "UnfoldKeyboard", "icon_keyboard",
        {.anchor = {1, 1}, .size = {150, 150}, .offset = {-100, -100}}, [folding] {
            if (folding) folding->Unfold();
        });
    unfold.SetActive(false);
    fold.unfoldButton.Reset(&unfold);
    auto& board = panel.AddComponent<AttackBoard>();
    board.shell = shell;
    board.defender = &base;
    board.registry = &registry;
    const Ref<AttackBoard> shooter(board);
    auto shoot = [shooter](const std::string& letter) {
        if (shooter) shooter->Shoot(letter);
    };
    panel.AddComponent<TypingClock>();
    auto& language = panel.AddComponent<KeyboardLanguage>();
    language.keyboardRus.Reset(&BuildKeyboard(panel, KeyboardLayout::Russian, shoot));
    language.keyboardEng.Reset(&BuildKeyboard(panel, KeyboardLayout::English, shoot));
    return panel;
}

// The field under the display and the keyboard: a tap there chooses the ship tapped.
void BuildShipTapField(Engine& engine, Camera& camera, GameObject& keyboard) {
    GameObject& canvas = ui_kit::ScreenCanvas(engine, "ShipTapCanvas", layout::screen::kShipTap);
    GameObject& field = ui_kit::Group(canvas, "ShipTapField");
    auto& tap = field.AddComponent<ShipTap>();
    tap.camera.Reset(&camera);
    tap.keyboard.Reset(&keyboard);
    field.AddComponent<Button>();
    ui_kit::BindClick(field, tap, &ShipTap::Tap);
}

// The pause button and the pause menu, on one control that the game-over state hides.
GameObject& BuildPauseControl(Engine& engine, MainController& mc) {
    GameObject& canvas = ui_kit::ScreenCanvas(engine, "PauseCanvas", layout::screen::kPause);
    GameObject& control = ui_kit::Group(canvas, "PauseControl");
    auto& pause = control.AddComponent<Pause>();
    pause.mainController = &mc;
    const Ref<Pause> p(pause);

    GameObject& button =
        ui_kit::IconButton(control, "PauseButton", "icon_pause",
                           {.anchor = {1, 0}, .size = {130, 130}, .offset = {-90, 88}}, [p] {
                               if (p) p->GamePause();
                           });
    // In landscape it grows from its top right corner, keeping to the corner.
    ui_kit::PlaceInLandscape(button, [](auto& landscape) {
        landscape.pivot = {1, 0};
        landscape.offset = {-90 + 65, 88 - 65};
        landscape.scale = kLandscapeHudScale;
    });
    auto& toPause = button.AddComponent<KeyBinding>();
    toPause.escape = true;     // Escape pauses, and on the pause menu continues
    toPause.focusLost = true;  // a battle never runs on unattended

    GameObject& panel = ui_kit::Group(control, "PausePanel");
    auto& dim = panel.AddComponent<Image>();
    dim.color = {0, 0, 0.03f, 0.6f};
    dim.raycastTarget = true;
    GameObject& box = ui_kit::Panel(panel, "Box", {.anchor = {0.5f, 0.42f}, .size = {820, 680}},
                                    pal::kPanel, "panel");
    ui_kit::ScaleInLandscape(box, kLandscapePanelScale);
    ui_kit::Text(box, "Title", Say(TextId::PauseTitle), 96,
                 {.anchor = {0.5f, 0}, .size = {700, 140}, .offset = {0, 120}}, pal::kText,
                 ui_kit::Weight::Bold);
    GameObject& resume = ui_kit::TextButton(
        box, "ContinueButton", Say(TextId::Continue),
        {.anchor = {0.5f, 0}, .size = {620, 150}, .offset = {0, 320}},
        [p] {
            if (p) p->GameContinue();
        },
        pal::kButton, 60);
    resume.AddComponent<KeyBinding>().escape = true;
    ui_kit::TextButton(
        box, "PauseMenuButton", Say(TextId::PauseToMenu),
        {.anchor = {0.5f, 0}, .size = {620, 150}, .offset = {0, 505}},
        [p] {
            if (p) p->BackToMenu();
        },
        pal::kButtonDark, 60);
    panel.SetActive(false);
    pause.pausePanel = &panel;
    return control;
}

// A drifting picture behind everything: a star, now and then a planet.
Template Drifter(const char* name, const std::string& picture, float size, float alpha,
                 float lifetime) {
    return {name, [=](GameObject& obj) {
                auto& sprite = obj.AddComponent<SpriteRenderer>();
                sprite.picture = picture;
                sprite.size = {size, size};
                sprite.color = {1, 1, 1, alpha};
                sprite.sortingOrder = layout::world::kDrifters;
                obj.AddComponent<Drift>();  // it meets nothing: no body
                obj.AddComponent<AutoDestroy>().timer = lifetime;
            }};
}

// Space around the battle, over all the camera shows. Everything here draws from the
// decoration stream, so a seeded battle plays the same with or without it.
void BuildScenery(Engine& engine, Camera& camera) {
    camera.gameObject().AddComponent<Starfield>().camera.Reset(&camera);
    GameObject& stars = engine.CreateObject("StarSpawner");
    auto& starSpawner = stars.AddComponent<ObjectSpawner>();
    // Lifetimes long enough to cross the tallest view.
    // Each look its own template: the spawner's own stream chooses it.
    for (const char* look : {"star_0", "star_1", "star_2"})
        starSpawner.obj.push_back(Drifter("DriftingStar", look, 0.16f, 0.8f, 45));
    starSpawner.timer = 0.8f;
    starSpawner.range = 0.3f;
    starSpawner.force = {0, -25};  // one step's push: half a unit per second
    starSpawner.along.Reset(&camera);

    GameObject& planets = engine.CreateObject("PlanetSpawner");
    auto& planetSpawner = planets.AddComponent<ObjectSpawner>();
    for (const char* look : {"planet_0", "planet_1", "planet_2", "planet_3"})
        planetSpawner.obj.push_back(Drifter("Planet", look, 1.3f, 0.55f, 100));
    planetSpawner.timer = 14;
    planetSpawner.range = 1;
    planetSpawner.force = {0, -12};
    planetSpawner.along.Reset(&camera);
}

// The panel's way back into play or out of the battle; both endings show these three, each
// ending placing and sizing them its own way.
void RestartButton(GameObject& parent, Ref<LosePanelUI> ui, const ui_kit::Place& place, Color color,
                   float fontSize) {
    GameObject& button = ui_kit::BiButton(
        parent, "RestartButton", ui_kit::Both(TextId::Restart), place,
        [ui] {
            if (ui) ui->Restart();
        },
        color, fontSize);
    ui_kit::Role(button, ButtonRole::Kind::Restart);
}

// Escape taps it too.
void MenuButton(GameObject& parent, Ref<LosePanelUI> ui, const ui_kit::Place& place,
                float fontSize) {
    GameObject& button = ui_kit::BiButton(
        parent, "MenuButton", ui_kit::Both(TextId::Menu), place,
        [ui] {
            if (ui) ui->OpenMainMenu();
        },
        pal::kButtonDark, fontSize);
    ui_kit::Role(button, ButtonRole::Kind::MainMenu).AddComponent<KeyBinding>().escape = true;
}

void LeaderboardButton(GameObject& parent, Ref<LosePanelUI> ui, const ui_kit::Place& place) {
    ui_kit::IconButton(parent, "LeaderboardButton", "icon_leaderboard", place, [ui] {
        if (ui) ui->ShowLeaderboard();
    });
}

// The game-over panel: wave reached, best wave, coins earned, the new-record marker, the
// battle's typing in one line with the way to the statistics, and restart, menu and
// leaderboard. It is visible when the scene is created, as its
// behaviour expects: its start handler captures the battle's parameters and hides it.
void BuildLosePanel(GameObject& losePanel, StatsScreen& statsScreen) {
    auto& dim = losePanel.AddComponent<Image>();
    dim.color = {0, 0, 0.03f, 0.7f};
    dim.raycastTarget = true;  // the battle below takes no taps
    auto& panel = losePanel.AddComponent<LosePanelUI>();
    const Ref<LosePanelUI> ui(panel);

    GameObject& box = ui_kit::Panel(
        losePanel, "Box", {.anchor = {0.5f, 0.45f}, .size = {900, 1300}}, kOpaquePanel, "panel");
    ui_kit::ScaleInLandscape(box, kLandscapePanelScale);
    auto& pop = box.AddComponent<UiAnimation>();
    pop.keys = {{0, 0.7f, 0}, {0.25f, 1.04f, 1}, {0.4f, 1, 1}};
    pop.useGameTime = false;
    // The panel sets its title: the battle's end decides it.
    GameObject& title = ui_kit::Text(box, "Title", Say(TextId::GameOver), 96,
                                     {.anchor = {0.5f, 0}, .size = {820, 140}, .offset = {0, 120}},
                                     pal::kText, ui_kit::Weight::Bold);
    panel.title.Reset(title.GetComponent<Label>());
    const float rowsY[3] = {270, 360, 450};
    const Color rowColors[3] = {pal::kText, pal::kDimText, pal::kAccent};
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject& row =
            ui_kit::Text(box, "Text" + std::to_string(i), "", i == 0 ? 58 : 54,
                         {.anchor = {0.5f, 0}, .size = {820, 90}, .offset = {0, rowsY[i]}},
                         rowColors[i], i != 1 ? ui_kit::Weight::Bold : ui_kit::Weight::Regular);
        panel.text[i].Reset(row.GetComponent<Label>());
    }
    GameObject& marker = ui_kit::Element(
        box, "RecordMarker", {.anchor = {0.5f, 0}, .size = {620, 90}, .offset = {0, 555}});
    ui_kit::Panel(marker, "Ribbon", {.anchor = {0.5f, 0.5f}, .size = {620, 90}}, pal::kGood, "",
                  ui_kit::Presses::PassThrough);
    ui_kit::BiText(marker, "RecordText", ui_kit::Both(TextId::NewRecord), 54,
                   {.anchor = {0.5f, 0.5f}, .size = {600, 80}}, {0.03f, 0.1f, 0.05f, 1},
                   ui_kit::Weight::Bold);
    auto& shine = marker.AddComponent<UiAnimation>();
    shine.keys = {{0, 1, 1}, {0.5f, 1.08f, 1}, {1, 1, 1}};
    shine.loop = true;
    shine.useGameTime = false;
    marker.SetActive(false);
    panel.recordObj.Reset(&marker);
    // In the record's place when there is none: the mode's own best.
    GameObject& modeBest =
        ui_kit::Text(box, "ModeBest", "", 44,
                     {.anchor = {0.5f, 0}, .size = {840, 80}, .offset = {0, 555}}, pal::kDimText);
    panel.modeBest.Reset(modeBest.GetComponent<Label>());

    GameObject& typing = ui_kit::Text(box, "TypingLine", "", 50,
                                      {.anchor = {0.5f, 0}, .size = {840, 80}, .offset = {0, 660}},
                                      pal::kText, ui_kit::Weight::Bold);
    panel.typingLine.Reset(typing.GetComponent<Label>());
    GameObject& stats = ui_kit::BiButton(
        box, "StatsButton", ui_kit::Both(TextId::Stats),
        {.anchor = {0.5f, 0}, .size = {420, 110}, .offset = {-225, 775}},
        [stats = Ref<StatsScreen>(statsScreen)] {
            if (stats) stats->Open();
        },
        pal::kButtonDark, 48);
    ui_kit::Role(stats, ButtonRole::Kind::Stats);
    // The battle just played, again, from its replay.
    ui_kit::BiButton(
        box, "WatchReplayButton", ui_kit::Both(TextId::WatchReplay),
        {.anchor = {0.5f, 0}, .size = {420, 110}, .offset = {225, 775}},
        [ui] {
            if (ui) replay_feed::WatchLast(ui->engine());
        },
        pal::kButtonDark, 44);

    // After a loss, or a win with no level after it: restart big, then menu and leaderboard.
    GameObject& endButtons = ui_kit::Group(box, "EndButtons");
    RestartButton(endButtons, ui, {.anchor = {0.5f, 0}, .size = {640, 150}, .offset = {0, 950}},
                  pal::kButton, 62);
    MenuButton(endButtons, ui, {.anchor = {0.5f, 0}, .size = {460, 130}, .offset = {-90, 1130}},
               56);
    LeaderboardButton(endButtons, ui,
                      {.anchor = {0.5f, 0}, .size = {130, 130}, .offset = {250, 1130}});
    panel.endButtons.Reset(&endButtons);

    // After a win with a level after it: the next level big, then restart, menu, leaderboard.
    GameObject& nextButtons = ui_kit::Group(box, "NextLevelButtons");
    ui_kit::BiButton(
        nextButtons, "NextLevelButton", ui_kit::Both(TextId::NextLevel),
        {.anchor = {0.5f, 0}, .size = {780, 150}, .offset = {0, 950}},
        [ui] {
            if (ui) ui->NextLevel();
        },
        kPlay, 60);
    RestartButton(nextButtons, ui,
                  {.anchor = {0.5f, 0}, .size = {320, 130}, .offset = {-245, 1130}},
                  pal::kButtonDark, 52);
    MenuButton(nextButtons, ui, {.anchor = {0.5f, 0}, .size = {290, 130}, .offset = {80, 1130}},
               52);
    LeaderboardButton(nextButtons, ui,
                      {.anchor = {0.5f, 0}, .size = {130, 130}, .offset = {320, 1130}});
    nextButtons.SetActive(false);
    panel.nextLevelButtons.Reset(&nextButtons);
}

}  // namespace

namespace scenes {

void BuildMainScene(Engine& engine) {
    GameObject& camera = BuildCamera(engine);
    auto& view = camera.AddComponent<FieldView>();
    BuildScenery(engine, *camera.GetComponent<Camera>());
    GameObject& base = BuildBase(engine);

    const Template wordship = battle_templates::Wordship();
    const Template bigWordship = battle_templates::BigWordship(wordship);

    GameObject& display = ui_kit::ScreenCanvas(engine, "Display", layout::screen::kDisplay);
    auto& mc = display.AddComponent<MainController>();
    GameObject& band = BuildDisplay(display, mc);
    base.GetComponent<Defender>()->mainController = &mc;

    GameObject& controller = engine.CreateObject("WordshipController");
    controller.transform().SetPosition(kShipControllerPosition);
    auto& director = controller.AddComponent<GameController>();
    director.mainController.Reset(&mc);
    director.wordshipsManager.Reset(camera.GetComponent<WordshipsManager>());
    director.wordship = wordship;
    director.bigWordship = bigWordship;

    GameObject& keyboard = BuildKeyboardPanel(
        engine, base, *camera.GetComponent<WordshipsManager>(), battle_templates::Shell());
    view.band.Reset(&band);
    view.keyboard.Reset(&keyboard);
    GameObject& pauseControl = BuildPauseControl(engine, mc);
    BuildShipTapField(engine, *camera.GetComponent<Camera>(), keyboard);

    GameObject& loseCanvas = ui_kit::ScreenCanvas(engine, "LoseCanvas", layout::screen::kLose);
    GameObject& losePanel = ui_kit::Group(loseCanvas, "LosePanel");
    BuildLosePanel(losePanel, AddStatsScreen(engine));

    mc.losePanel = &losePanel;
    mc.keyboardPanel = &keyboard;
    mc.pauseButton = &pauseControl;
    mc.wordshipController = &controller;
    mc.defender = &base;

    AddLeaderboardOverlay(engine);
    AddStorageNotice(engine);
}

}  // namespace scenes
