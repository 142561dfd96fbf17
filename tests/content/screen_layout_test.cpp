// Every screen at every supported shape, in both languages: the menu pages, the shop, the
// typing statistics, a word file's import, a battle, the pause panel and the game-over
// panel are checked from their element rectangles. Nothing that can be read or pressed
// lies outside the window, no two buttons of one screen overlap, no text is drawn smaller than 16
// px, and the window is filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/layout.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/main_controller.hpp"
#include "battle/pause.hpp"
#include "battle/wordship.hpp"
#include "coach/typing_stats_store.hpp"
#include "content/keyboard_fold.hpp"
#include "content/keyboard_layout.hpp"
#include "content/leaderboard_overlay.hpp"
#include "content/scenes.hpp"
#include "content/stats_screen.hpp"
#include "content/word_drop.hpp"
#include "menus/fake_board_services.hpp"
#include "menus/menu.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/screen_shape.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/levels.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

struct Shape {
    const char* name;
    int width, height;  // window pixels
};

// Windows whose short side is at least 720 px, as phones and desktop windows have.
constexpr Shape kShapes[] = {
    {"9:21", 720, 1680}, {"9:16", 720, 1280}, {"3:4", 1536, 2048},
    {"4:3", 1024, 768},  {"16:9", 1280, 720}, {"21:9", 1680, 720},
};
constexpr float kMinGlyphPx = 16;

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 2 && h > 2;
}

bool IsAncestor(const GameObject& up, const GameObject& obj) {
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &up) return true;
    return false;
}

class ScreenLayoutTest : public ::testing::TestWithParam<std::tuple<Shape, const char*>> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        BackToProcessStart();
        const auto& [shape, language] = GetParam();
        shape_ = shape;
        Prefs prefs(dir.str());
        Arg::prefs = &prefs;
        Arg::storage.language = std::string(language);
        Arg::SaveTheGame();
        Arg::ResetToProcessStart();
        engine = std::make_unique<Engine>(Engine::Options{dir.str(), 5, {KEYSTRIKE_BUILD_DIR}});
        engine->screenShape().Set(static_cast<float>(shape.width),
                                  static_cast<float>(shape.height));
        scenes::RegisterScenes(*engine);
    }
    void TearDown() override {
        engine.reset();
        BackToProcessStart();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(0.02);
    }
    template <class T>
    T* Find() {
        for (GameObject* obj : engine->Objects())
            if (!obj->isDestroyed() && obj->activeInHierarchy())
                if (T* c = obj->GetComponent<T>()) return c;
        return nullptr;
    }

    /// Checks what the screen shows now; `what` names the screen in failures.
    void Check(const std::string& what) {
        SCOPED_TRACE(what);
        const Ui& ui = engine->ui();
        const Vec2 screen = engine->screenShape().canvasSize();
        const auto fit = sdl::Letterbox::Fit(shape_.width, shape_.height, screen);
        const float windowArea = static_cast<float>(shape_.width) * shape_.height;
        EXPECT_LT(1 - fit.width() * fit.height() / windowArea, 0.02f) << "black bars";

        struct Seen {
            const GameObject* obj;
            const Canvas* canvas;
            Rect rect;
        };
        std::vector<Seen> buttons;
        for (GameObject* obj : engine->Objects()) {
            if (obj->isDestroyed() || !obj->activeInHierarchy()) continue;
            const Canvas* canvas = ui.CanvasOf(*obj);
            if (!canvas || canvas->mode != Canvas::Mode::Screen) continue;
            const Label* label = obj->GetComponent<Label>();
            const bool button = obj->GetComponent<Button>() != nullptr;
            const bool text = label && !label->text.empty() && label->color.a > 0;
            if (!button && !text) continue;
            const Ui::Placement p = ui.PlacementOf(*obj);
            if (p.alpha <= 0.01f) continue;  // faded out
            const Rect& r = p.rect;
            EXPECT_TRUE(r.x >= -2 && r.y >= -2 && r.x + r.w <= screen.x + 2 &&
                        r.y + r.h <= screen.y + 2)
                << obj->name() << " lies outside the window: " << r.x << "," << r.y << " " << r.w
                << "x" << r.h << " of " << screen.x << "x" << screen.y;
            if (text) {
                const float px = label->fontSize * p.scale.y * fit.scale;
                EXPECT_GE(px, kMinGlyphPx) << obj->name() << " \"" << label->text << "\"";
            }
            if (button) buttons.push_back({obj, canvas, r});
        }
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const Seen& a = buttons[i];
                const Seen& b = buttons[j];
                if (a.canvas != b.canvas || IsAncestor(*a.obj, *b.obj) ||
                    IsAncestor(*b.obj, *a.obj))
                    continue;
                // Alternatives stacked on one spot (a shop card's buy over its equip).
                if (a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
                    a.rect.h == b.rect.h)
                    continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << a.obj->name() << " overlaps " << b.obj->name();
            }
    }

    Shape shape_{};
    ScratchDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_P(ScreenLayoutTest, MenuPagesAndShop) {
    engine->LoadScene(scenes::kMenu);
    Frames(30);  // the title's pop-in is over
    Menu* menu = Find<Menu>();
    ASSERT_NE(menu, nullptr);
    const char* names[] = {"home", "play", "words", "shop", "settings"};
    for (std::size_t i = 0; i < menu->tabs.size() && i < std::size(names); ++i) {
        ASSERT_TRUE(menu->tabs[i]);
        menu->OpenTab(*menu->tabs[i]);
        Frames(30);
        Check(names[i]);
    }

    // The statistics with a battle behind them: every key judged, one column on the chart.
    std::vector<KeyStroke> keys;
    for (const auto& row : KeyboardRows(
             Arg::storage.language.IsRussian() ? KeyboardLayout::Russian : KeyboardLayout::English))
        for (const KeyDef& key : row)
            for (int i = 0; i < 12; ++i)
                keys.push_back({key.letter, key.letter, "слово",
                                i % 4 ? KeyOutcome::Right : KeyOutcome::Wrong, 0});
    TypingStatsStore::RecordBattle(Arg::storage.language.IsRussian() ? "rus" : "eng", keys,
                                   SummariseTyping(keys, 60), 90);
    menu->OpenTab(*menu->tabs[0]);
    StatsScreen* stats = Find<StatsScreen>();
    ASSERT_NE(stats, nullptr);
    stats->Open();
    Frames(30);
    Check("statistics");
    stats->AskReset();
    Frames(5);
    Check("reset question");
    stats->Close();

    // The outcome of a word file dropped onto the window, with rejected lines.
    const std::string file = dir.str() + "/mine.txt";
    std::ofstream(file) << "cat, dog; fox\ncat\n12345\nкот!\nлиса\n";
    ImportDroppedFile(*engine, file);
    Frames(5);
    Check("import message");
}

TEST_P(ScreenLayoutTest, BattlePauseAndGameOver) {
    Arg::StartBattle(kLevels[0], 1);
    engine->LoadScene(scenes::kMainScene);
    Frames(400);  // the first ships are on screen
    Check("battle");

    // A key of a physical keyboard folds the keys away: the field takes their height (the
    // base comes down with the field's lower edge), and a button brings them back.
    const Camera* camera = Find<Camera>();
    ASSERT_NE(camera, nullptr);
    const float baseShown = camera->WorldToCanvas(layout::kBasePosition).y;
    engine->QueueKey({KeyPress::Kind::Text, "z", "z"});
    Frames(3);
    const KeyboardFold* fold = Find<KeyboardFold>();
    ASSERT_NE(fold, nullptr);
    EXPECT_TRUE(fold->folded());
    Check("battle, keys folded");
    EXPECT_GT(camera->WorldToCanvas(layout::kBasePosition).y, baseShown + 100);
    // and the base is shown whole above the window's lower edge.
    EXPECT_LE(camera->WorldToCanvas({0, layout::kBaseDrawnBottom, 0}).y,
              engine->screenShape().canvasSize().y + 1);
    GameObject* unfold = engine->Find("UnfoldKeyboard");
    ASSERT_NE(unfold, nullptr);
    unfold->GetComponent<Button>()->Press();
    Frames(3);
    EXPECT_FALSE(fold->folded());
    EXPECT_NEAR(camera->WorldToCanvas(layout::kBasePosition).y, baseShown, 1);
    Check("battle, keys back");

    Pause* pause = Find<Pause>();
    ASSERT_NE(pause, nullptr);
    pause->GamePause();
    Frames(30);
    Check("pause");
    pause->GameContinue();
    Frames(30);

    MainController* mc = Find<MainController>();
    ASSERT_NE(mc, nullptr);
    mc->Lose();
    Frames(150);
    Check("game over");

    StatsScreen* stats = Find<StatsScreen>();
    ASSERT_NE(stats, nullptr);
    stats->Open();
    Frames(30);
    Check("statistics after the battle");
}

TEST_P(ScreenLayoutTest, OnlineBoard) {
    auto owned = std::make_unique<FakeBoardServices>(dir.str());
    FakeBoardServices& fake = *owned;
    engine->SetServices(std::move(owned));
    engine->LoadScene(scenes::kMenu);
    Frames(30);
    std::vector<BoardRow> top;
    for (int i = 1; i <= 10; ++i)
        top.push_back({i * 1000, std::string(24, 'W'), 100000 - i, "2024-05-01T12:34:56Z", i == 4});
    fake.otherwise = {.source = BoardView::Source::Online, .top = top, .waiting = 3};
    LeaderboardOverlay* overlay = Find<LeaderboardOverlay>();
    ASSERT_NE(overlay, nullptr);
    overlay->Open();
    Frames(5);
    Check("online board, the player in the top rows");

    top[3].me = false;
    fake.otherwise.top = top;
    fake.otherwise.aroundMe = {{999998, "someone_with_a_long_name", 3, "", false},
                               {999999, "Player", 2, "", true},
                               {1000000, "x", 1, "", false}};
    fake.otherwise.rejected = {std::string(300, 'r'), "another"};
    overlay->ShowWindow(BoardWindow::Weekly);
    Frames(5);
    Check("online board, the player below with neighbours and refused runs");

    fake.otherwise = {.source = BoardView::Source::Offline, .waiting = 1};
    overlay->StepMode(-1);
    Frames(5);
    Check("offline board");
}

// Turning the device (or resizing the window) in the middle of a battle re-lays the screen
// in the very next frame while the battle goes on untouched: the same ships, with the same
// words, where they were in the world.
TEST_P(ScreenLayoutTest, TurnedMidBattle) {
    Arg::StartBattle(kLevels[0], 1);
    engine->LoadScene(scenes::kMainScene);
    Frames(400);
    struct ShipSeen {
        const Wordship* ship;
        std::string word;
        Vec3 position;
    };
    std::vector<ShipSeen> before;
    for (GameObject* obj : engine->Objects())
        if (const Wordship* ship = obj->GetComponent<Wordship>();
            ship && !obj->isDestroyed() && obj->activeInHierarchy())
            before.push_back({ship, ship->word, obj->transform().position()});
    ASSERT_FALSE(before.empty());

    std::swap(shape_.width, shape_.height);
    engine->screenShape().Set(static_cast<float>(shape_.width), static_cast<float>(shape_.height));
    engine->Frame(0);  // one frame in which no game time passes
    Check("battle turned");

    std::size_t still = 0;
    for (GameObject* obj : engine->Objects()) {
        const Wordship* ship = obj->GetComponent<Wordship>();
        if (!ship || obj->isDestroyed()) continue;
        for (const ShipSeen& seen : before)
            if (seen.ship == ship) {
                ++still;
                EXPECT_EQ(ship->word, seen.word);
                const Vec3 p = obj->transform().position();
                EXPECT_NEAR(p.x, seen.position.x, 1e-4f);
                EXPECT_NEAR(p.y, seen.position.y, 1e-4f);
            }
    }
    EXPECT_EQ(still, before.size()) << "ships lost in the turn";
    Frames(100);  // and the battle plays on at the new shape
    Check("battle after the turn");
}

std::string Name(const testing::TestParamInfo<std::tuple<Shape, const char*>>& info) {
    std::string shape = std::get<0>(info.param).name;
    std::replace(shape.begin(), shape.end(), ':', 'x');
    return shape + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ScreenLayoutTest,
                         testing::Combine(testing::ValuesIn(kShapes),
                                          testing::Values("rus", "eng")),
                         Name);

}  // namespace
