// Camera shake: a fading offset on the chosen axes that ends exactly at the resting
// position, also when shakes overlap.
#include "battle/camera_shake.hpp"

#include <cmath>

#include "battle_fixture.hpp"

using namespace platform;

class CameraShakeTest : public BattleTest {
protected:
    CameraShakeTest() {
        camera.transform().SetLocalPosition(rest);
        camera.AddComponent<CameraShake>();
        engine.Frame(kFrame);  // started
    }
    Vec3 Pos() const { return camera.transform().localPosition(); }
    /// Frames until the shake is over; the largest offset seen and the game time it took.
    struct Seen {
        float maxOffset = 0;
        double seconds = 0;
        bool movedX = false, movedY = false, movedZ = false;
    };
    Seen RunShake() {
        Seen seen;
        const double start = engine.time().time;
        for (int i = 0; i < 100 && CameraShake::elapsed < CameraShake::i_Duration; ++i) {
            engine.Frame(kFrame);
            const Vec3 d = Pos() - rest;
            seen.maxOffset = std::max(seen.maxOffset, d.Length());
            seen.movedX |= d.x != 0;
            seen.movedY |= d.y != 0;
            seen.movedZ |= d.z != 0;
        }
        seen.seconds = engine.time().time - start;
        return seen;
    }
    const Vec3 rest{0.5f, -0.25f, -10};
    GameObject& camera = engine.CreateObject("Камера");
};

TEST_F(CameraShakeTest, ShakeMovesWithinItsPowerForItsDurationThenRestsExactly) {
    CameraShake::Shake(0.3f, 0.4f);
    const Seen seen = RunShake();
    // Float sums of frame times may need one frame more to reach the duration.
    EXPECT_NEAR(seen.seconds, 0.3, kFrame + 1e-6);
    EXPECT_GT(seen.maxOffset, 0);
    EXPECT_LE(seen.maxOffset, 0.4f + 1e-6f);
    EXPECT_EQ(Pos(), rest);
    engine.Frame(kFrame);
    EXPECT_EQ(Pos(), rest);
}

TEST_F(CameraShakeTest, SecondRequestRestartsTheTimerAndKeepsTheRestingPosition) {
    CameraShake::Shake(0.3f, 0.4f);
    Run(0.1);
    ASSERT_NE(Pos(), rest);
    CameraShake::Shake(0.3f, 0.2f);  // taken while the camera is off its rest
    const Seen seen = RunShake();
    EXPECT_NEAR(seen.seconds, 0.3, kFrame + 1e-6);
    EXPECT_LE(seen.maxOffset, 0.2f + 1e-6f);
    EXPECT_EQ(Pos(), rest);
}

TEST_F(CameraShakeTest, OnlyTheChosenAxesMove) {
    struct Case {
        ShakeMode mode;
        bool x, y, z;
    };
    for (const Case& c : {Case{ShakeMode::OnlyX, true, false, false}, Case{ShakeMode::OnlyY, false, true, false},
                          Case{ShakeMode::OnlyZ, false, false, true}, Case{ShakeMode::XY, true, true, false},
                          Case{ShakeMode::XZ, true, false, true}, Case{ShakeMode::XYZ, true, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        CameraShake::Shake(0.5f, 1, c.mode);
        const Seen seen = RunShake();
        EXPECT_EQ(seen.movedX, c.x);
        EXPECT_EQ(seen.movedY, c.y);
        EXPECT_EQ(seen.movedZ, c.z);
        EXPECT_EQ(Pos(), rest);
    }
}

TEST_F(CameraShakeTest, ZeroDurationMovesNothing) {
    CameraShake::Shake(0, 1);
    Run(0.2);
    EXPECT_EQ(Pos(), rest);
}
