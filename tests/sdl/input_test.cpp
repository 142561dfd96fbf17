// Input through the SDL backend: pointer positions through the letterbox in wide and tall
// windows, keys joined with their typed text, Escape, focus loss and quitting.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/screen_shape.hpp"
#include "platform/sdl/key_translator.hpp"
#include "sdl/sdl_fixture.hpp"

using namespace platform;
using namespace sdltest;

namespace {

using SdlInput = SdlFixture;

void PushClick(Vec2 window) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<int>(window.x);
    e.button.y = static_cast<int>(window.y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Scancode code, const char* text, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
    if (text) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        std::strncpy(t.text.text, text, sizeof t.text.text - 1);
        SDL_PushEvent(&t);
    }
}

// The centre of the pixels of one colour, in output pixels.
bool FindColour(const sdl::Backend::Pixels& px, Rgb colour, Vec2& centre) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (Near(RgbOf(px.at(x, y)), colour)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    centre = {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f};
    return true;
}

}  // namespace

TEST_F(SdlInput, ButtonsAreHitWhereTheyAreDrawnInWideAndTallWindows) {
    MakeCamera();
    GameObject& canvas = MakeCanvas();
    int greenClicks = 0, blueClicks = 0;
    GameObject& green = Element(canvas, {.8f, .15f}, {160, 120});
    AddImage(green, {0, 1, 0, 1});
    green.AddComponent<Button>().onClick = [&] { ++greenClicks; };
    GameObject& blue = Element(canvas, {.1f, .95f}, {200, 100});
    AddImage(blue, {0, 0, 1, 1});
    blue.AddComponent<Button>().onClick = [&] { ++blueClicks; };

    struct Size {
        int w, h;
    };
    int expected = 0;
    for (Size size : {Size{1600, 900}, Size{600, 1400}, Size{540, 960}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        backend.reset();
        Open(size.w, size.h);
        engine.Frame(0.2);  // the pressed look of the last round is over
        const auto px = Capture();
        Vec2 g, b;
        ASSERT_TRUE(FindColour(px, {0, 255, 0}, g));
        ASSERT_TRUE(FindColour(px, {0, 0, 255}, b));
        PushClick(g);
        PushClick(b);
        PushClick({1, 1});  // a bar (or the empty canvas corner): nothing there
        ASSERT_TRUE(backend->PumpEvents());
        engine.Frame(0.02);
        ++expected;
        EXPECT_EQ(greenClicks, expected);
        EXPECT_EQ(blueClicks, expected);
        // The mapping back from canvas to window agrees with the drawing (the canvas
        // follows the window's shape, the element its anchor).
        const Vec2 screen = engine.screenShape().canvasSize();
        const Vec2 w = backend->CanvasToWindow({0.8f * screen.x, 0.15f * screen.y});
        EXPECT_NEAR(w.x, g.x, 2.5f);  // the software renderer rounds rectangle edges
        EXPECT_NEAR(w.y, g.y, 2.5f);
    }
}

TEST_F(SdlInput, KeysEscapeFocusLossAndQuitReachTheGame) {
    Open(540, 960);
    GameObject& canvas = MakeCanvas();
    int ka = 0, pause = 0;
    GameObject& key = Element(canvas, {.5f, .9f}, {90, 120});
    auto& keyButton = key.AddComponent<Button>();
    keyButton.onClick = [&] { ++ka; };
    auto& kb = key.AddComponent<KeyBinding>();
    kb.letter = "к";
    kb.position = "r";
    GameObject& pauseObj = Element(canvas, {.9f, .05f}, {100, 100});
    pauseObj.AddComponent<Button>().onClick = [&] { ++pause; };
    auto& pb = pauseObj.AddComponent<KeyBinding>();
    pb.escape = true;
    pb.focusLost = true;

    PushKey(SDL_SCANCODE_R, "r");        // a Latin system layout types "к" by position
    PushKey(SDL_SCANCODE_R, "r", true);  // held down: no second shell
    ASSERT_TRUE(backend->PumpEvents());
    engine.Frame(0.02);
    EXPECT_EQ(ka, 1);
    EXPECT_TRUE(keyButton.pressed());

    PushKey(SDL_SCANCODE_ESCAPE, nullptr);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    ASSERT_TRUE(backend->PumpEvents());
    engine.Frame(0.02);
    EXPECT_EQ(pause, 2);
    // Away, game time stands still until the focus comes back.
    EXPECT_FALSE(engine.focused());
    const double away = engine.time().time;
    engine.Frame(0.02);
    EXPECT_EQ(engine.time().time, away);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    ASSERT_TRUE(backend->PumpEvents());
    EXPECT_TRUE(engine.focused());
    engine.Frame(0.02);
    EXPECT_GT(engine.time().time, away);
    EXPECT_EQ(pause, 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->PumpEvents());
}

TEST_F(SdlInput, WindowDrawsWithoutARealDisplayAndTogglesFullscreen) {
    EnvVar video("SDL_VIDEODRIVER", "dummy");
    std::string error;
    sdl::WindowOptions options;  // a window, as the game opens it
    options.audio = false;
    backend = sdl::Backend::Open(options, engine, error);
    ASSERT_TRUE(backend) << error;
    MakeCamera({0, 0, 1, 1});
    int w = 0, h = 0;
    backend->OutputSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    const auto px = Capture();
    EXPECT_TRUE(Near(RgbOf(px.at(270, 480)), {0, 0, 255}));
    EXPECT_FALSE(backend->fullscreen());
    PushKey(SDL_SCANCODE_F11, nullptr);
    EXPECT_TRUE(backend->PumpEvents());
    EXPECT_TRUE(backend->fullscreen());
    backend->Draw();
}

TEST_F(SdlInput, NoDisplayIsOneClearSentence) {
    EnvVar video("SDL_VIDEODRIVER", "no_such_display");
    std::string error;
    EXPECT_FALSE(sdl::Backend::Open(sdl::WindowOptions{}, engine, error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(error.back(), '.');
}

TEST(SdlKeyTranslator, JoinsKeysWithTheirText) {
    using platform::sdl::KeyTranslator;
    using Press = std::pair<std::string, std::string>;  // text, position
    auto take = [](KeyTranslator& t) {
        t.Flush();
        std::vector<Press> out;
        for (const KeyPress& k : t.Take()) out.push_back({k.text, k.position});
        return out;
    };
    KeyTranslator t;
    t.KeyDown(SDL_SCANCODE_R, false, false);
    t.Text("К");  // Russian layout, Shift held
    t.KeyDown(SDL_SCANCODE_LEFTBRACKET, false, false);
    t.Text("х");
    EXPECT_EQ(take(t), (std::vector<Press>{{"к", "r"}, {"х", "["}}));

    t.KeyDown(SDL_SCANCODE_A, false, false);  // no text came (text input off)
    t.KeyDown(SDL_SCANCODE_B, false, false);
    t.Text("b");
    t.Text("Ё");  // text with no key (an input method)
    EXPECT_EQ(take(t), (std::vector<Press>{{"", "a"}, {"b", "b"}, {"ё", ""}}));

    t.KeyDown(SDL_SCANCODE_R, false, true);  // auto-repeat
    t.Text("r");
    t.KeyDown(SDL_SCANCODE_C, true, false);  // Ctrl+C
    t.KeyDown(SDL_SCANCODE_F1, false, false);
    EXPECT_TRUE(take(t).empty());

    EXPECT_EQ(KeyTranslator::ToLower("QwЖЯЁé1"), "qwжяёé1");
}

namespace {
// Counts the Backspace presses that reach the objects of the scene.
class BackspaceCounter : public Component {
public:
    int presses = 0;
    void OnKey(const KeyPress& key) override { presses += key.kind == KeyPress::Kind::Backspace; }
};
}  // namespace

// Backspace (the battle lets its target go with it) reaches the game once per press, held
// or not, and types no letter.
TEST_F(SdlInput, BackspaceReachesTheGameOncePerPress) {
    Open(540, 960);
    auto& counter = engine.CreateObject("Counter").AddComponent<BackspaceCounter>();
    engine.Frame(0.02);  // started
    PushKey(SDL_SCANCODE_BACKSPACE, nullptr);
    PushKey(SDL_SCANCODE_BACKSPACE, nullptr, true);  // held down
    ASSERT_TRUE(backend->PumpEvents());
    engine.Frame(0.02);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(engine.ui().typedKeys(), 0u);
}
