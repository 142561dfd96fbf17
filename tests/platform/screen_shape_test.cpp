// The screen canvas follows the window's shape; the camera keeps the bottom edge and the
// world's scale, so a taller or wider screen shows more world.
#include "platform/screen_shape.hpp"

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/render.hpp"

using namespace platform;

namespace {

struct ShapeCase {
    float w, h;
    Vec2 canvas;
};

class ScreenShapeTest : public ::testing::Test {};

TEST_F(ScreenShapeTest, CanvasFollowsTheWindowWithinTheSupportedShapes) {
    const ShapeCase cases[] = {
        {540, 960, {1080, 1920}},    // the reference shape
        {1080, 2400, {1080, 2400}},  // a 9:20 phone: taller
        {600, 1400, {1080, 2520}},   // 9:21
        {900, 2200, {1080, 2640}},   // 9:22, the tallest filled
        {500, 2000, {1080, 2640}},   // taller still: the 9:22 canvas, with bars
        {1536, 2048, {1440, 1920}},  // a 3:4 tablet: wider
        {1280, 720, {3413, 1920}},   // 16:9 landscape
        {2520, 1080, {4480, 1920}},  // 21:9
        {4000, 1000, {4480, 1920}},  // wider still: 21:9, with bars
        {0, 0, {1080, 1920}},        // a window with no pixels yet
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Vec2 got = ScreenShape::CanvasSizeFor(c.w, c.h);
        EXPECT_NEAR(got.x, c.canvas.x, 1);
        EXPECT_NEAR(got.y, c.canvas.y, 1);
    }
}

TEST_F(ScreenShapeTest, SetReportsChangesAndLandscapeStartsAtFourToThree) {
    ScreenShape shape;
    EXPECT_FALSE(shape.Set(540, 960));
    const unsigned before = shape.changes();
    EXPECT_TRUE(shape.Set(600, 1400));
    EXPECT_FALSE(shape.Set(1200, 2800));  // the same shape at another size
    EXPECT_EQ(shape.changes(), before + 1);
    EXPECT_FALSE(shape.landscape());
    shape.Set(1200, 1000);
    EXPECT_FALSE(shape.landscape());
    shape.Set(1024, 768);
    EXPECT_TRUE(shape.landscape());
    shape.Set(1280, 720);
    EXPECT_TRUE(shape.landscape());
}

TEST_F(ScreenShapeTest, CameraKeepsTheBottomEdgeAndShowsMoreWorldOnOtherShapes) {
    Engine engine{Engine::Options{"", 1, {}}};
    GameObject& obj = engine.CreateObject("Camera");
    obj.transform().SetPosition({0, 0, 0});
    Camera& camera = obj.AddComponent<Camera>();

    const Camera::Visible base = camera.VisibleWorld();
    EXPECT_NEAR(base.height(), 10, 1e-4);
    EXPECT_NEAR(base.min.y, -5, 1e-4);

    engine.screenShape().Set(600, 1400);  // 1080 × 2520: more world above, the bottom stays
    const Camera::Visible tall = camera.VisibleWorld();
    EXPECT_NEAR(tall.min.y, -5, 1e-4);
    EXPECT_NEAR(tall.height(), 10 * 2520.0f / 1920, 1e-3);
    EXPECT_NEAR(tall.width(), base.width(), 1e-4);

    engine.screenShape().Set(1280, 720);  // 3413 × 1920: more world on both sides
    const Camera::Visible wide = camera.VisibleWorld();
    EXPECT_NEAR(wide.height(), 10, 1e-4);
    EXPECT_NEAR(wide.min.x, -wide.max.x, 1e-4);
    EXPECT_GT(wide.width(), 1.6f * base.width());

    // The two mappings stay each other's inverse.
    const Vec2 p = camera.WorldToCanvas({1.5f, -2, 0});
    const Vec3 back = camera.CanvasToWorld(p);
    EXPECT_NEAR(back.x, 1.5f, 1e-4);
    EXPECT_NEAR(back.y, -2, 1e-4);
}

}  // namespace
