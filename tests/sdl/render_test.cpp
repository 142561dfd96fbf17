// Drawing with the SDL backend, offscreen: text colour, image colour and alpha, drawing
// order, world sprites and canvases, pictures (ours and missing ones), the text cache and
// screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sdl/sdl_fixture.hpp"

using namespace platform;
using namespace sdltest;

namespace {

using SdlRender = SdlFixture;

// The fill is plain white so that tinting it gives the tint itself: what a test expects then
// follows from the image's colour and alpha alone.
const char* kWhiteSquare =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
    "<rect width=\"10\" height=\"10\" fill=\"#ffffff\"/></svg>";

}  // namespace

// Checks the hue instead of the glyphs: lit pixels in the label's box are compared by the ratio of
// their channels, which holds for solid strokes and soft edges alike.
TEST_F(SdlRender, OrangeLabelStaysOrange) {
    Open(540, 960);
    MakeCamera();
    GameObject& box = Element(MakeCanvas(), {.5f, .5f}, {1000, 300});
    auto& label = box.AddComponent<Label>();
    label.text = "WORDSHIP ЖЁ";
    label.fontSize = 110;
    label.bold = true;
    label.color = {1, 0.6509804f, 0, 1};
    const auto px = Capture();

    int lit = 0, orange = 0;
    // The output is half the 1080 × 1920 canvas in each direction, so the 1000 × 300 box round the
    // centre covers 500 × 150 pixels: x from 20 to 519, y from 405 to 554.
    for (int y = 480 - 75; y < 480 + 75; ++y) {
        for (int x = 20; x < 520; ++x) {
            const Rgb c = RgbOf(px.at(x, y));
            // In very dark pixels rounding alone shifts the ratio of the channels, so the
            // background and the faintest edges are left out.
            if (std::max({c.r, c.g, c.b}) < 24) continue;
            ++lit;
            // Anti-aliased edges are orange blended into black: the same hue, darker.
            EXPECT_LE(c.b, 2) << x << "," << y;
            // 0.651 is 166 / 255, the share of green to red in the label's colour. At r = 128
            // green should be near 83, give or take 7; the tolerance grows with brightness.
            EXPECT_NEAR(c.g, 0.651 * c.r, 3 + 0.03 * c.r) << x << "," << y;
            if (Near(c, {255, 166, 0}, 2)) ++orange;
        }
    }
    // The loop would pass on an empty picture, so solid orange has to be present, and more lit
    // pixels than orange ones show that soft edges were checked too.
    EXPECT_GT(orange, 500);
    EXPECT_GT(lit, orange);
}

TEST_F(SdlRender, ImageColourMultipliesAndAlphaBlends) {
    // The scratch folder is one of the engine's resource folders, so a file under its pictures
    // folder is found by its bare name, like the game's own pictures.
    WriteFileText(scratch.path() / "pictures/test_white.svg", kWhiteSquare);
    Open(540, 960);
    MakeCamera();
    GameObject& canvas = MakeCanvas();
    AddImage(engine.CreateObject("Back", &canvas), {1, 0, 0, 1});  // fills the canvas
    AddImage(Element(canvas, {.5f, .25f}, {400, 400}), {0, 1, 0, 0.5f}, "test_white");
    AddImage(Element(canvas, {.5f, .75f}, {400, 400}), {0, 0, 1, 0.25f});
    // A parent's animation alpha applies to its children.
    GameObject& faded = Element(canvas, {.5f, .5f}, {200, 200});
    // The key holds time 0, scale 1 and alpha 0.5. With the child's own alpha of 1, the child
    // should be drawn half transparent.
    faded.AddComponent<UiAnimation>().keys = {{0, 1, 0.5f, {}}};
    AddImage(Element(faded, {.5f, .5f}, {200, 200}), {1, 1, 1, 1});
    const auto px = Capture();

    // Each value is source × alpha + red × (1 - alpha). Green at 0.5 gives 127 and 128, blue at
    // 0.25 gives 191 red and 64 blue, and white at 0.5 keeps red at 255 and lifts the others to
    // 128.
    EXPECT_TRUE(Near(At(px, {540, 480}), {127, 128, 0}));
    EXPECT_TRUE(Near(At(px, {540, 1440}), {191, 0, 64}));
    EXPECT_TRUE(Near(At(px, {540, 960}), {255, 128, 128}));
    EXPECT_TRUE(Near(At(px, {100, 100}), {255, 0, 0}));
}

TEST_F(SdlRender, DrawingOrderPutsHigherCanvasesAndChildrenOnTop) {
    Open(540, 960);
    MakeCamera();
    // The higher canvas is made first on purpose: if creation order decided instead of
    // sortingOrder, the red image would cover the green one.
    GameObject& high = MakeCanvas(5);
    GameObject& low = MakeCanvas(1);
    AddImage(Element(high, {.5f, .5f}, {300, 300}), {0, 1, 0, 1});
    AddImage(Element(low, {.5f, .5f}, {600, 600}), {1, 0, 0, 1});
    GameObject& parent = Element(low, {.5f, .2f}, {300, 300});
    AddImage(parent, {1, 0, 0, 1});
    AddImage(Element(parent, {.5f, .5f}, {100, 100}), {0, 0, 1, 1});
    const auto px = Capture();

    EXPECT_TRUE(Near(At(px, {540, 960}), {0, 255, 0}));  // the higher canvas, made first
    EXPECT_TRUE(Near(At(px, {300, 960}), {255, 0, 0}));  // the lower one around it
    EXPECT_TRUE(Near(At(px, {540, 384}), {0, 0, 255}));  // a child over its parent
    // The parent spans x 390 to 690 and y 234 to 534, its child only 490 to 590 and 334 to 434, so
    // this point lies on the parent alone.
    EXPECT_TRUE(Near(At(px, {440, 300}), {255, 0, 0}));
}

// World y grows upwards while canvas y grows downwards, so heights are subtracted from the middle
// of the screen, 960, in the expected points.
TEST_F(SdlRender, WorldSpritesAndCanvasesFollowTheCamera) {
    Open(540, 960);
    Camera& camera = MakeCamera();
    camera.transform().SetPosition({0.5f, 0, -10});  // shaken sideways
    GameObject& ship = engine.CreateObject("Ship");
    ship.transform().SetPosition({1.5f, 2, 0});
    auto& sprite = ship.AddComponent<SpriteRenderer>();
    sprite.size = {1, 1};
    sprite.color = {0, 1, 0, 1};
    GameObject& labelCanvas = engine.CreateObject("Label", &ship);
    // The local offset adds to the ship's position: the canvas is centred at world (1.5, 1), one
    // unit right of the camera and one above it.
    labelCanvas.transform().SetLocalPosition({0, -1, 0});
    auto& canvas = labelCanvas.AddComponent<Canvas>();
    canvas.mode = Canvas::Mode::World;
    canvas.worldSize = {1, 0.5f};
    AddImage(engine.CreateObject("Back", &labelCanvas), {0, 0, 1, 1});
    const auto px = Capture();

    // 1 world unit = 192 reference pixels; the camera is 0.5 units to the right.
    EXPECT_TRUE(Near(At(px, {540 + 192, 960 - 2 * 192}), {0, 255, 0}));
    EXPECT_TRUE(Near(At(px, {540 + 192, 960 - 192}), {0, 0, 255}));
    // Half of one unit is 96 reference pixels, so 110 to the side is just past the canvas's edge
    // and must show the background.
    EXPECT_TRUE(Near(At(px, {540 + 192 + 110, 960 - 192}), {0, 0, 0}));  // 1 unit wide
    EXPECT_TRUE(Near(At(px, {540, 960}), {0, 0, 0}));
}

TEST_F(SdlRender, EveryPictureOfTheGameLoadsAndDraws) {
    Open(270, 480);
    MakeCamera();
    GameObject& canvas = MakeCanvas();
    Image& img = AddImage(Element(canvas, {.5f, .5f}, {1000, 1000}), {1, 1, 1, 1});
    const auto dir = std::filesystem::path(KEYSTRIKE_SOURCE_DIR) / "assets/pictures";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg") continue;
        img.picture = entry.path().stem().string();
        SCOPED_TRACE(img.picture);
        // Taken anew for each picture: the count has to rise in this very capture, which shows
        // that the name led to a new raster and not to one made earlier.
        const auto before = backend->pictureRasterCount();
        const auto px = Capture();
        EXPECT_GT(backend->pictureRasterCount(), before);
        int drawn = 0;
        // Adds 1 for each pixel whose three channels sum to more than 30, so near-black pixels do
        // not count as drawn.
        for (auto argb : px.argb) drawn += RgbOf(argb).r + RgbOf(argb).g + RgbOf(argb).b > 30;
        EXPECT_GT(drawn, 100);
        ++pictures;
    }
    // Without a lower bound, an empty or misplaced folder would let the test pass with no picture
    // looked at.
    EXPECT_GE(pictures, 30);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

TEST_F(SdlRender, MissingPictureIsOneLogLineAndAPlaceholder) {
    Open(540, 960);
    MakeCamera();
    AddImage(Element(MakeCanvas(), {.5f, .5f}, {400, 400}), {0, 1, 0, 1}, "no_such_picture");
    GameObject& ship = engine.CreateObject("Ship");
    ship.AddComponent<SpriteRenderer>().picture = "no_such_picture";
    // Two captures, with an image and a sprite sharing the missing name, give four chances to log;
    // one line is expected for the name, not one for each use or frame.
    Capture();
    const auto px = Capture();
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("no_such_picture"), std::string::npos);
    int magenta = 0;
    for (auto argb : px.argb) magenta += Near(RgbOf(argb), {255, 0, 255});
    EXPECT_GT(magenta, 1000);
}

// Works on the backend's running count of text rasters: each step changes one thing, captures, and
// compares the count with the one after the first capture.
TEST_F(SdlRender, UnchangedTextIsNeverRasterisedAgain) {
    Open(540, 960);
    MakeCamera();
    GameObject& canvas = MakeCanvas();
    auto& label = Element(canvas, {.5f, .5f}, {800, 200}).AddComponent<Label>();
    label.text = "comet";
    auto& wrapped = Element(canvas, {.5f, .8f}, {500, 300}).AddComponent<Label>();
    wrapped.text = "a long message that wraps over several lines and shrinks to fit its box";
    wrapped.wrap = true;
    Capture();
    const auto first = backend->textRasterCount();
    // At least one raster for each label; the exact number is left open, and later checks are
    // relative to it.
    EXPECT_GE(first, 2u);

    for (int i = 0; i < 5; ++i) Capture();
    EXPECT_EQ(backend->textRasterCount(), first);

    label.color = {1, 0.65f, 0, 1};  // the target turns orange: once
    for (int i = 0; i < 5; ++i) Capture();
    // A new colour needs a new raster, but the wrapped label must not be made again with it, hence
    // exactly one more.
    EXPECT_EQ(backend->textRasterCount(), first + 1);

    label.text = "omet";
    Capture();
    Capture();
    EXPECT_EQ(backend->textRasterCount(), first + 2);

    // Very long texts are cut, never a failure.
    label.text = std::string(5000, 'W');
    Capture();
    EXPECT_EQ(backend->textRasterCount(), first + 3);
}

TEST_F(SdlRender, AnimationsAndFadesReuseAFewRasters) {
    Open(540, 960);
    MakeCamera();
    GameObject& pop = Element(MakeCanvas(), {.5f, .5f}, {400, 400});
    AddImage(pop, {1, 1, 1, 1}, "coin");
    pop.AddComponent<Label>().text = "+3$";
    // Over one second the element grows from 0.2 to 1.5 times its size and fades from 1 to 0, so
    // size and alpha both differ from frame to frame.
    pop.AddComponent<UiAnimation>().keys = {{0, 0.2f, 1, {}}, {1, 1.5f, 0, {}}};
    GameObject& ship = engine.CreateObject("Ship");
    auto& sprite = ship.AddComponent<SpriteRenderer>();
    sprite.picture = "enemy_ship";
    Capture();
    // Taken after the first capture, so the limits below count only rasters made while things
    // move.
    const auto pictures = backend->pictureRasterCount(), texts = backend->textRasterCount();
    for (int i = 1; i <= 60; ++i) {
        engine.Frame(1.0 / 60);
        // Dividing by 61 keeps alpha above 0 in the last frame, at 1/61, so the sprite does not
        // fade out completely.
        sprite.color.a = 1 - i / 61.0f;  // fading out while growing
        ship.transform().SetLocalScale({1 + i / 60.0f, 1 + i / 60.0f, 1});
        backend->Draw();
    }
    // A new raster every frame would be 120 pictures and 60 texts.
    EXPECT_LT(backend->pictureRasterCount() - pictures, 40u);
    EXPECT_LT(backend->textRasterCount() - texts, 25u);
}

TEST_F(SdlRender, ScreenshotIsThePictureOnScreen) {
    Open(360, 640);
    MakeCamera({0, 0, 1, 1});
    const std::string file = (scratch.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(file, error)) << error;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 360);
    EXPECT_EQ(s->h, 640);
    // A loaded PNG may have another pixel layout, so it is converted before its pixels are read as
    // 32-bit ARGB. Rows are stepped by pitch, which may exceed the width.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_TRUE(Near(RgbOf(static_cast<const Uint32*>(argb->pixels)[320 * (argb->pitch / 4) + 180]),
                     {0, 0, 255}));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    // A folder that does not exist is a reported failure: the call returns false and the reason is
    // in error.
    EXPECT_FALSE(backend->SaveScreenshot((scratch.path() / "no/such/dir/x.png").string(), error));
    EXPECT_FALSE(error.empty());
}

// The drawer keeps a record of each element it draws (to tell animations from still ones):
// far more elements than its first room still get one record each, found again every
// frame, and an element unseen for a while loses its record.
TEST_F(SdlRender, EveryElementDrawnHasOneRecordHoweverMany) {
    Open(540, 960);
    MakeCamera();
    GameObject& canvas = MakeCanvas();
    std::vector<GameObject*> dots;
    // A grid of 60 columns and 50 rows, about 18 by 38 canvas units apart, so the 8 × 8 dots do
    // not overlap.
    for (int i = 0; i < 3000; ++i)
        dots.push_back(&Element(canvas, {(i % 60) / 60.0f, (i / 60) / 50.0f}, {8, 8}));
    for (GameObject* dot : dots) AddImage(*dot, {1, 1, 1, 1});
    const auto before = backend->drawnElementsTracked();
    Capture();
    EXPECT_EQ(backend->drawnElementsTracked(), before + 3000);
    for (int i = 0; i < 3; ++i) Capture();
    // The same 3000 elements are drawn again and the count stays put; an element not found in the
    // records would have raised it.
    EXPECT_EQ(backend->drawnElementsTracked(), before + 3000);
    // Hidden for a few seconds, then shown again: tracked anew.
    canvas.SetActive(false);
    // No engine frame runs here, so engine time stands still while the backend goes through 300
    // captures without the dots.
    for (int i = 0; i < 300; ++i) Capture();
    canvas.SetActive(true);
    Capture();
    // The count is a running total that does not fall when records are dropped: 3000 from the
    // first showing and 3000 from the second.
    EXPECT_EQ(backend->drawnElementsTracked(), before + 6000);
}
