// The battle does not depend on the window: at every supported shape, and while the window
// turns, ships appear at the same points, fly the same paths at the same speeds and take
// the same time from the moment they are first seen to the base, with the same words and
// the same looks; only the scenery around the field differs. And a pack's ships reach the
// base one after another.
#include "battle/battle_field.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/screen_shape.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/levels.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

constexpr double kFrame = 0.02;  // one physics step per frame

struct Shape {
    const char* name;
    float width, height;  // window pixels
    // A turn to the other orientation at this many seconds of the battle, and back at twice.
    double turnAt = 0;
};

constexpr Shape kShapes[] = {
    {"3:4", 1536, 2048},
    {"9:16", 720, 1280},
    {"9:22", 720, 1760},
    {"4:3", 1024, 768},
    {"16:9", 1280, 720},
    {"21:9", 1680, 720},
    {"9:16 turning", 720, 1280, 4},
};

struct Seen {
    double tripSeconds = 0;               // the first ship: first seen → at the base
    std::vector<float> positions;         // every ship's x and y, once a second
    std::vector<std::string> looks;       // and its word and picture
    std::vector<std::uint64_t> lifeLost;  // the steps at which lives were lost
};

class BattleFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        BackToProcessStart();
    }
    void TearDown() override { BackToProcessStart(); }

    /// The whole field is in view between the band and the keyboard, as large as it fits:
    /// it fills the room's width or its height.
    static void ExpectFieldFitted(Engine& engine, const Camera& camera, const GameObject& band,
                                  const GameObject& keys, const Shape& shape) {
        if (!keys.activeInHierarchy()) return;  // the battle is over
        // Where the camera rests: a shake moves the view a moment, not the field.
        const Vec3 shake = camera.transform().position();
        const Camera::Visible view = camera.VisibleWorld();
        const Rect b = engine.ui().PlacementOf(band).rect;
        const Rect k = engine.ui().PlacementOf(keys).rect;
        const float top = camera.CanvasToWorld({0, b.y + b.h}).y - shake.y;
        const float bottom = camera.CanvasToWorld({0, k.y}).y - shake.y;
        const float left = view.min.x - shake.x, right = view.max.x - shake.x;
        constexpr float kEps = 1e-3f;
        EXPECT_GE(top, battle_field::kTop - kEps)
            << shape.name << ": the field's top under the band";
        EXPECT_NEAR(bottom, battle_field::kBottom, kEps) << shape.name << ": the field's foot";
        EXPECT_LE(left, battle_field::kLeft + kEps) << shape.name;
        EXPECT_GE(right, battle_field::kRight - kEps) << shape.name;
        const bool fillsWidth = std::abs((right - left) - battle_field::kWidth) < kEps;
        const bool fillsHeight = std::abs(top - battle_field::kTop) < kEps;
        EXPECT_TRUE(fillsWidth || fillsHeight) << shape.name << ": the field could be larger";
    }

    /// A battle of `level` that nobody plays, at `shape`, for `seconds` of game time.
    Seen Play(const Shape& shape, int level, double seconds) {
        BackToProcessStart();
        Arg::storage.language = "eng";
        Arg::StartBattle(kLevels[static_cast<std::size_t>(level - 1)], level);
        Engine engine(Engine::Options{"", 11, {KEYSTRIKE_BUILD_DIR}});
        engine.screenShape().Set(shape.width, shape.height);
        engine.RegisterScene(scenes::kMainScene, scenes::BuildMainScene);
        engine.RegisterScene(scenes::kMenu, [](Engine&) {});
        engine.LoadScene(scenes::kMainScene);
        engine.Frame(0);
        const Camera& camera = *engine.Find("Камера")->GetComponent<Camera>();
        const GameObject& band = *engine.Find("TopBand");
        const GameObject& keys = *engine.Find("KeyboardPanel");

        Seen seen;
        Ref<Wordship> first;
        double firstSeenAt = -1;
        int health = Arg::battle.health;
        bool turned = false, back = false;
        const long frames = std::lround(seconds / kFrame);
        for (long i = 1; i <= frames && Arg::battle.health > 0; ++i) {
            const double t = static_cast<double>(i) * kFrame;
            if (shape.turnAt > 0 && !turned && t >= shape.turnAt) {
                engine.screenShape().Set(shape.height, shape.width);
                turned = true;
            }
            if (shape.turnAt > 0 && !back && t >= 2 * shape.turnAt) {
                engine.screenShape().Set(shape.width, shape.height);
                back = true;
            }
            engine.Frame(kFrame);
            ExpectFieldFitted(engine, camera, band, keys, shape);
            if (Arg::battle.health < health) seen.lifeLost.push_back(engine.time().fixedStepCount);
            health = Arg::battle.health;
            if (!first && firstSeenAt < 0 && !WordshipsManager::words.empty())
                first = WordshipsManager::words.front();
            if (Wordship* ship = first.get(); ship && firstSeenAt < 0 && ship->InPlay()) {
                firstSeenAt = t;
                // Seen whole: its word lies inside what the screen shows below the band.
                const Wordship::Box b = ship->PlateBox();
                const Camera::Visible view = camera.VisibleWorld();
                const Rect r = engine.ui().PlacementOf(band).rect;
                const float bandBottom = camera.CanvasToWorld({0, r.y + r.h}).y;
                EXPECT_GE(b.left, view.min.x) << shape.name;
                EXPECT_LE(b.right, view.max.x) << shape.name;
                EXPECT_LE(b.top, bandBottom + 1e-3f) << shape.name;
            }
            if (firstSeenAt >= 0 && !first && seen.tripSeconds == 0)
                seen.tripSeconds = t - firstSeenAt;
            if (i % 50 == 0)
                for (const auto& ref : WordshipsManager::words)
                    if (const Wordship* ship = ref.get()) {
                        seen.positions.push_back(ship->transform().position().x);
                        seen.positions.push_back(ship->transform().position().y);
                        seen.looks.push_back(ship->wholeWord());
                        seen.looks.push_back(
                            ship->gameObject().GetComponent<SpriteRenderer>()->picture);
                    }
        }
        WordshipsManager::ResetStatics();
        return seen;
    }
};

}  // namespace

TEST_F(BattleFieldTest, ShipsFlyTheSameBattleAtEveryShape) {
    const Seen reference = Play(kShapes[1], 1, 30);
    // The first level's ship takes what it took before screens of every shape were filled.
    EXPECT_NEAR(reference.tripSeconds, 11.38, 0.03 * 11.38);
    ASSERT_FALSE(reference.positions.empty());
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const Seen seen = Play(shape, 1, 30);
        EXPECT_NEAR(seen.tripSeconds, reference.tripSeconds, 0.03 * reference.tripSeconds);
        EXPECT_EQ(seen.positions, reference.positions);
        EXPECT_EQ(seen.looks, reference.looks);
        EXPECT_EQ(seen.lifeLost, reference.lifeLost);
    }
}

TEST_F(BattleFieldTest, AnIgnoredPackCostsItsLivesOneByOne) {
    for (int level = 4; level <= 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Seen seen = Play(kShapes[1], level, 60);
        // Three lives, the first pack of three: three losses at three different steps.
        ASSERT_EQ(seen.lifeLost.size(), 3u);
        EXPECT_LT(seen.lifeLost[0], seen.lifeLost[1]);
        EXPECT_LT(seen.lifeLost[1], seen.lifeLost[2]);
    }
}
