// Every word readable: over seeded battles on every level and at three screen shapes, no
// two ships' word plates overlap for more than a moment, no two ships carry the same word,
// and no plate is drawn beyond the screen's sides, under the keyboard or under the
// display's band at the top.
// Checked from the plates' rectangles as drawn, in
// whole games played by the built-in player.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "app/autoplay.hpp"
#include "app/player_options.hpp"
#include "battle/layout.hpp"
#include "battle/word_plate.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/screen_shape.hpp"
#include "platform/ui.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

// One screen the test runs on. The name also becomes part of the generated test's name, so it may
// hold only letters, digits and underscores.
struct Shape {
    const char* name;
    float width, height;  // the window's pixels
};
// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// A rectangle in world units with y growing upwards, so top is the larger of the two heights.
struct Box {
    float left, right, bottom, top;
    bool Overlaps(const Box& o) const {
        // Strict comparisons let plates touch: spans 0 to 2 and 2 to 4 do not overlap, because 2 <
        // 2 is false.
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// The world rectangle a ship's plate is drawn in, or nothing while it shows no word.
bool PlateBox(Engine& engine, const Wordship& ship, Box& out) {
    // On every early return `out` is left as it was, so callers may read it only after true.
    const WordPlate* plate = ship.plate.get();
    const Canvas* canvas = ship.canvas.get();
    if (!plate || !canvas || !plate->gameObject().activeInHierarchy()) return false;
    const auto* image = plate->gameObject().GetComponent<Image>();
    if (!image || image->color.a <= 0) return false;
    const Ui::Placement at = engine.ui().PlacementOf(plate->gameObject());
    if (at.rect.w <= 0 || at.rect.h <= 0) return false;
    // The placement is in canvas pixels from the canvas's top left corner, while the transform
    // gives the canvas's centre in the world. Half the pixel size bridges the two, and u with the
    // scale turns pixels into world units.
    const Vec2 px = canvas->pixelSize();
    const Vec3 centre = canvas->transform().position();
    const Vec3 scale = canvas->transform().lossyScale();
    const float u = 1 / canvas->pixelsPerUnit;
    // For a canvas 200 pixels wide at 100 pixels per unit, scale 1 and centre 0, a plate at x 50
    // with width 100 runs from (50 - 100) / 100 = -0.5 to 0.5.
    out.left = centre.x + (at.rect.x - px.x / 2) * u * scale.x;
    out.right = out.left + at.rect.w * u * scale.x;
    // Pixel rows count downwards and world heights upwards, hence the swapped subtraction: on a
    // canvas 100 high, a plate at y 20 with height 60 has its top at 0.3 and its bottom at -0.3.
    out.top = centre.y + (px.y / 2 - at.rect.y) * u * scale.y;
    out.bottom = out.top - at.rect.h * u * scale.y;
    return true;
}

// The parameters are the level and the screen shape.
class WordPlatesTest : public ::testing::TestWithParam<std::tuple<int, Shape>> {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // Runs after a failed ASSERT too, so a test that stops mid-battle does not hand its static
    // state to the next.
    void TearDown() override { BackToProcessStart(); }
};

}  // namespace

TEST_P(WordPlatesTest, NoTwoWordsOverlapAndNoneIsCutOff) {
    const int level = std::get<0>(GetParam());
    const Shape shape = std::get<1>(GetParam());
#if defined(KEYSTRIKE_SANITIZED_BUILD)
    const int battles = 3;  // the sanitizers make every frame many times slower
#else
    const int battles = 20;
#endif
    constexpr double kFrame = 1.0 / 60;
    constexpr double kLongestOverlap = 0.3;
    int battlesSeen = 0, framesWithPlates = 0;
    for (int seed = 1; seed <= battles; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The ship list is static, so each seed has to begin from a reset or it would meet ships
        // of the game before.
        BackToProcessStart();
        // The engine's seed differs from the rules' seed set below: for seed 2 the engine gets
        // 15838 and the rules get 2.
        Engine engine(
            Engine::Options{"", static_cast<std::uint64_t>(seed) * 7919, {KEYSTRIKE_BUILD_DIR}});
        // Set before the first scene is loaded, so the whole game is laid out for this shape.
        engine.screenShape().Set(shape.width, shape.height);
        scenes::RegisterScenes(engine);
        const GameObject *cameraObj = nullptr, *top = nullptr, *keys = nullptr;
        // The objects are looked up again at each load of the battle scene, since pointers from an
        // earlier load would not belong to it. The hook has to be in place before LoadScene below.
        engine.onSceneLoaded = [&](const std::string& name) {
            if (name != scenes::kMainScene) return;
            cameraObj = engine.Find("Камера");
            top = engine.Find("TopBand");
            keys = engine.Find("KeyboardPanel");
            ++battlesSeen;
        };
        AppOptions o = PlayerOptions({.level = level, .cps = 5, .accuracy = 0.95});
        o.seed = static_cast<std::uint64_t>(seed);
        Autoplayer& player = AddAutoplayer(engine, o);
        engine.LoadScene(scenes::kStartup);
        // How long each pair of plates has overlapped without a break.
        std::map<std::pair<const Wordship*, const Wordship*>, double> overlapping;
        double worst = 0;
        std::string worstWhat;
        // At most 54000 frames, which is 15 minutes of game time; a player that is stuck ends the
        // loop and fails the check on finished() after it.
        for (int frame = 0; frame < 60 * 900 && !player.finished(); ++frame) {
            engine.Frame(kFrame);
            if (engine.sceneName() != scenes::kMainScene) continue;
            // What the screen shows of the world as drawn now, and the display's band
            // across its top.
            ASSERT_TRUE(cameraObj && top && keys);
            const Camera& camera = *cameraObj->GetComponent<Camera>();
            // Where the camera rests: its shake moves the view a moment, not the field.
            const Vec3 shake = camera.transform().position();
            const Camera::Visible seen = camera.VisibleWorld();
            // Plates are measured in the world, so the limits must not move with the shake. A
            // camera at x 0.2 that sees -4.8 to 5.2 gives -5 to 5 here.
            const float left = seen.min.x - shake.x, right = seen.max.x - shake.x;
            const Ui::Placement band = engine.ui().PlacementOf(*top);
            // The band has to span the full canvas width; only then is comparing heights enough to
            // keep plates clear of it.
            ASSERT_LE(band.rect.x, 0);
            ASSERT_GE(band.rect.x + band.rect.w, engine.screenShape().canvasSize().x);
            const float bandBottom =
                camera.CanvasToWorld({0, band.rect.y + band.rect.h}).y - shake.y;
            // With the keyboard hidden, the limit is the bottom of the view.
            const float keyboardTop =
                keys->activeInHierarchy()
                    ? camera.CanvasToWorld({0, engine.ui().PlacementOf(*keys).rect.y}).y - shake.y
                    : seen.min.y - shake.y;
            std::vector<std::pair<const Wordship*, Box>> plates;
            std::vector<std::string> words;
            // Takes in ships whose plate is not showing yet, so a repeated word is caught before
            // it can be seen.
            for (const auto& ref : WordshipsManager::words)
                if (const Wordship* ship = ref.get()) words.push_back(ship->wholeWord());
            // Sorting brings equal words side by side, the only place adjacent_find looks.
            std::sort(words.begin(), words.end());
            ASSERT_EQ(std::adjacent_find(words.begin(), words.end()), words.end())
                << "two ships carry the same word";
            for (const auto& ref : WordshipsManager::words) {
                Box b{};
                if (const Wordship* ship = ref.get(); ship && PlateBox(engine, *ship, b))
                    plates.emplace_back(ship, b);
            }
            if (!plates.empty()) ++framesWithPlates;
            for (const auto& [ship, b] : plates) {
                // The margin of 0.001 world units absorbs float rounding for plates held right at
                // a limit.
                ASSERT_GE(b.left, left - 1e-3f) << ship->wholeWord() << " cut off at the left";
                ASSERT_LE(b.right, right + 1e-3f) << ship->wholeWord() << " cut off at the right";
                ASSERT_GE(b.bottom, keyboardTop - 1e-3f)
                    << ship->wholeWord() << " under the keyboard";
                ASSERT_LE(b.top, bandBottom + 1e-3f)
                    << ship->wholeWord() << " drawn under the display's band";
            }
            // Built afresh each frame from the pairs that overlap now. A pair that has parted is
            // missing from it, so its time starts again from zero if the two meet later.
            std::map<std::pair<const Wordship*, const Wordship*>, double> now;
            for (std::size_t i = 0; i < plates.size(); ++i)
                for (std::size_t j = i + 1; j < plates.size(); ++j) {
                    if (!plates[i].second.Overlaps(plates[j].second)) continue;
                    // Since j starts past i, a pair is visited once and no ship meets itself. The
                    // pointers serve as identity only and are not followed from the map, so
                    // entries of ships already gone do no harm.
                    const auto key = std::make_pair(plates[i].first, plates[j].first);
                    const auto it = overlapping.find(key);
                    // Eighteen frames in a row make 0.3 s and pass; a nineteenth makes about 0.317
                    // s and fails.
                    const double t = (it == overlapping.end() ? 0 : it->second) + kFrame;
                    now[key] = t;
                    if (t > worst) {
                        // The words are copied as text now because the ships may no longer exist
                        // when the result is reported.
                        worst = t;
                        worstWhat =
                            plates[i].first->wholeWord() + " / " + plates[j].first->wholeWord();
                    }
                }
            overlapping.swap(now);
        }
        EXPECT_TRUE(player.finished());
        // The small margin keeps rounding in the sum of eighteen sixtieths from failing an overlap
        // of exactly 0.3 s. EXPECT lets the remaining seeds run after a failure.
        EXPECT_LE(worst, kLongestOverlap + 1e-9) << worstWhat;
    }
    // Exactly one load of the battle scene per seed: a game that never reached it or played it
    // twice would break the count.
    EXPECT_EQ(battlesSeen, battles);
    // Guards against passing with nothing checked; the sum runs over all seeds, and must also be
    // reached by the three of a sanitized build.
    EXPECT_GT(framesWithPlates, 1000);
}

// Range leaves out its end, so levels 1 to 6 on three shapes make 18 tests.
INSTANTIATE_TEST_SUITE_P(LevelsAndScreens, WordPlatesTest,
                         ::testing::Combine(::testing::Range(1, 7),
                                            ::testing::Values(Shape{"Portrait9x16", 1080, 1920},
                                                              Shape{"Tall9x21", 1080, 2520},
                                                              Shape{"Landscape16x9", 1920, 1080})),
                         [](const ::testing::TestParamInfo<std::tuple<int, Shape>>& param) {
                             // Gives names such as Level3_Tall9x21, which must be unique within
                             // the suite.
                             return "Level" + std::to_string(std::get<0>(param.param)) + "_" +
                                    std::get<1>(param.param).name;
                         });
