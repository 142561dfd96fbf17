// The UI model: layout of anchored rectangles, hit testing topmost first, sliders,
// animations and key bindings.
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/log.hpp"

using namespace platform;

namespace {

// Each test gets an engine of its own. The positions used below assume the reference canvas of
// 1080 by 1920 with y growing downwards, whose centre is (540, 960).
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }

    GameObject& MakeCanvas(int order = 0) {
        GameObject& obj = engine.CreateObject("Canvas");
        obj.AddComponent<Canvas>().sortingOrder = order;
        return obj;
    }
    // An element placed by anchor/size/offset/pivot under `parent`.
    GameObject& Element(GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset = {},
                        Vec2 pivot = {0.5f, 0.5f}, std::string name = "Element") {
        GameObject& obj = engine.CreateObject(std::move(name), &parent);
        obj.AddComponent<RectTransform>().Place(anchor, size, offset, pivot);
        return obj;
    }
    // The handler holds a reference to `clicks`, so the counter must outlive every tap on the
    // button.
    Button& AddButton(GameObject& obj, int& clicks) {
        auto& b = obj.AddComponent<Button>();
        b.onClick = [&clicks] { ++clicks; };
        obj.AddComponent<Image>();
        return b;
    }
    // Down and up come with no frame between them, so a click must not depend on the engine
    // advancing.
    void Tap(Vec2 p) {
        engine.ui().PointerDown(p);
        engine.ui().PointerUp(p);
    }

    Engine engine{Engine::Options{"", 1, {}}};
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.w, w, 1e-3f);
    EXPECT_NEAR(r.h, h, 1e-3f);
}

}  // namespace

using UiLayout = UiFixture;

TEST_F(UiLayout, AnchorsPivotAndOffsetPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        Rect expected;
    };
    // The pivot point of the rectangle is put at anchor plus offset. Centred: 540 + 10 and 960 +
    // 20 give (550, 980), less half of 100 by 50 gives (500, 955). Where the anchors differ,
    // `size` is added to the span between them: 1080 - 40 = 1040 wide, leaving a margin of 20 on
    // each side. The bottom strip ends at 1920 and so starts at 1920 - 600 = 1320.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20}, {500, 955, 100, 50}},
        {"top-left pivot", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {30, 40}, {30, 40, 200, 100}},
        {"bottom-right", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {970, 1810, 100, 100}},
        {"stretched, margin", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -40}, {}, {20, 20, 1040, 1880}},
        {"bottom strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 600}, {}, {0, 1320, 1080, 600}},
    };
    GameObject& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& obj = engine.CreateObject("e", &canvas);
        auto& rt = obj.AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.size = c.size;
        rt.offset = c.offset;
        ExpectRect(engine.ui().RectOf(rt), c.expected.x, c.expected.y, c.expected.w, c.expected.h);
    }
}

TEST_F(UiLayout, ParentScaleScalesChildrenSizesAndOffsets) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Element(canvas, {.5f, .5f}, {800, 400});
    panel.transform().SetLocalScale({0.5f, 1, 1});  // a narrower keyboard
    GameObject& key = Element(panel, {.5f, .5f}, {100, 100}, {100, 0});
    GameObject& fill = engine.CreateObject("fill", &panel);
    fill.AddComponent<RectTransform>().Fill();

    // Half of 800 is 400, centred on 540, so the panel starts at 340; its height keeps the full
    // 400.
    ExpectRect(engine.ui().RectOf(*panel.GetComponent<RectTransform>()), 340, 760, 400, 400);
    // The parent's scale applies to the offset as well as the width: the centre is 540 + 100 × 0.5
    // = 590 and the width 50, so the left edge is 565.
    ExpectRect(engine.ui().RectOf(*key.GetComponent<RectTransform>()), 565, 910, 50, 100);
    // A filling child covers the panel as scaled; the factor must not be applied to it a second
    // time.
    ExpectRect(engine.ui().RectOf(*fill.GetComponent<RectTransform>()), 340, 760, 400, 400);
    const Ui::Placement pl = engine.ui().PlacementOf(key);
    // The key has no scale of its own; what is reported is the scale gathered from its parents.
    EXPECT_FLOAT_EQ(pl.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(pl.scale.y, 1);
}

TEST_F(UiLayout, WorldCanvasIsItsOwnPixelRectangle) {
    GameObject& ship = engine.CreateObject("ship");
    auto& canvas = ship.AddComponent<Canvas>();
    canvas.mode = Canvas::Mode::World;
    canvas.worldSize = {2, 0.5f};
    canvas.pixelsPerUnit = 100;
    GameObject& label = engine.CreateObject("label", &ship);
    label.AddComponent<RectTransform>().Fill();
    // 2 by 0.5 world units at 100 pixels each make 200 by 50, counted from the canvas's own corner
    // and not from the screen's.
    ExpectRect(engine.ui().RectOf(*label.GetComponent<RectTransform>()), 0, 0, 200, 50);
}

using UiHitTest = UiFixture;

TEST_F(UiHitTest, OnlyTheTopmostVisibleElementFires) {
    GameObject& canvas = MakeCanvas();
    int below = 0, above = 0;
    AddButton(Element(canvas, {.5f, .5f}, {200, 200}), below);
    // Same place and size as the first button. Among siblings the one created later lies on top.
    GameObject& top = Element(canvas, {.5f, .5f}, {200, 200});
    AddButton(top, above);

    Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    top.SetActive(false);  // hidden: the one below takes the tap
    Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // A panel that takes pointers covers the button.
    GameObject& panel = Element(canvas, {.5f, .5f}, {600, 600});
    // The panel has no button, yet it takes the tap: the search stops at the topmost element that
    // accepts pointers, whether or not it can react.
    panel.AddComponent<Image>().raycastTarget = true;
    Tap({540, 960});
    EXPECT_EQ(below, 1);
    panel.GetComponent<Image>()->raycastTarget = false;  // decoration only
    Tap({540, 960});
    EXPECT_EQ(below, 2);

    // A disabled button still covers what is below it, and does not fire.
    top.SetActive(true);
    top.GetComponent<Button>()->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 2);
}

TEST_F(UiHitTest, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
    // Created first on purpose: if creation order decided, the other canvas would win.
    GameObject& high = MakeCanvas(5);
    GameObject& low = MakeCanvas(1);
    int highClicks = 0, lowClicks = 0;
    AddButton(Element(high, {.5f, .5f}, {200, 200}), highClicks);
    AddButton(Element(low, {.5f, .5f}, {200, 200}), lowClicks);
    Tap({540, 960});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

// The pressed look after a tap lasts a moment, at every tap: a button at rest between taps
// wakes at the next one.
TEST_F(UiHitTest, TapShowsThePressedLookForAMomentEveryTime) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    auto& button = AddButton(Element(canvas, {.5f, .5f}, {200, 200}), clicks);
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        if (tap == 2)
            Tap({540, 960});  // by a finger
        else
            button.Press();
        EXPECT_TRUE(button.pressed());
        for (int i = 0; i < 2; ++i) engine.Frame(1.0 / 60);
        EXPECT_TRUE(button.pressed());  // 0.03 s into the look
        // Half a second more, well past the end of the look, so the next round starts from a
        // button at rest.
        for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
        EXPECT_FALSE(button.pressed());
    }
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiHitTest, PressMustBeginAndEndOnTheButton) {
    GameObject& canvas = MakeCanvas();
    int a = 0, b = 0;
    // Anchors at a quarter and three quarters put the centres at x 270 and 810. The buttons span
    // 170 to 370 and 710 to 910, so they do not touch.
    auto& buttonA = AddButton(Element(canvas, {.25f, .5f}, {200, 200}), a);
    AddButton(Element(canvas, {.75f, .5f}, {200, 200}), b);
    Ui& ui = engine.ui();

    ui.PointerDown({270, 960});
    EXPECT_TRUE(buttonA.pressed());  // the pressed look while held
    ui.PointerMove({810, 960});
    EXPECT_FALSE(buttonA.pressed());
    // The finger is lifted over the second button, but the press began on the first, so neither
    // fires.
    ui.PointerUp({810, 960});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    // Two fingers hold two keys at once; each fires on its own release.
    ui.PointerDown({270, 960}, 1);
    ui.PointerDown({810, 960}, 2);
    ui.PointerUp({270, 960}, 1);
    ui.PointerUp({810, 960}, 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(UiHitTest, AnimatedElementIsHitWhereItIsDrawn) {
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    GameObject& obj = Element(canvas, {.5f, .5f}, {100, 100});
    AddButton(obj, clicks);
    // A single key at time 0 holds from the start, so no frame is needed: scale 2, full alpha,
    // moved 300 to the right.
    obj.AddComponent<UiAnimation>().keys = {{0, 2, 1, {300, 0}}};
    // The place where the layout alone would put the button no longer answers.
    EXPECT_EQ(engine.ui().HitTest({540, 960}), nullptr);
    // The centre is now at 540 + 300 = 840 and the doubled width reaches from 740 to 940. The
    // point 930 is inside that, but outside the 790 to 890 the button would cover at its plain
    // size.
    EXPECT_EQ(engine.ui().HitTest({840 + 90, 960}), &obj);  // doubled around the moved pivot
    const Ui::Placement pl = engine.ui().PlacementOf(obj);
    ExpectRect(pl.rect, 740, 860, 200, 200);
}

TEST(UiSlider, DraggingNotifiesChangesThenOneRelease) {
    Log::SetEcho(false);
    Engine engine{Engine::Options{"", 1, {}}};
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& obj = engine.CreateObject("Slider", &canvas);
    obj.AddComponent<RectTransform>().Place({.5f, .5f}, {1000, 100});  // x from 40 to 1040
    auto& slider = obj.AddComponent<Slider>();
    slider.minValue = 0.5f;
    slider.maxValue = 1.5f;
    GameObject& fill = engine.CreateObject("Fill", &obj);
    auto& fillRt = fill.AddComponent<RectTransform>();
    fillRt.anchorMin = {0, 0};
    fillRt.anchorMax = {1, 1};
    // With no size added, the width of the fill comes from its anchors alone, so the slider can
    // show its value by moving anchorMax.x.
    fillRt.size = {};
    slider.fill.Reset(&fillRt);
    std::vector<float> changes;
    int releases = 0;
    slider.onValueChanged = [&](float v) { changes.push_back(v); };
    slider.onRelease = [&] { ++releases; };

    Ui& ui = engine.ui();
    // The press itself sets the value, before any movement: (290 - 40) / 1000 = 0.25 of the way
    // from 0.5 to 1.5 gives 0.75. The move to 790 gives 1.25 in the same way.
    ui.PointerDown({290, 960});
    ui.PointerMove({790, 960});
    ui.PointerMove({790, 960});   // no movement, no notification
    ui.PointerMove({5000, 960});  // beyond the end: clamped
    EXPECT_EQ(releases, 0);
    // A drag that began on the slider belongs to it until the finger lifts, even far outside, so
    // the release is still reported.
    ui.PointerUp({5000, 960});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 0.75f, 1e-4f);
    EXPECT_NEAR(changes[1], 1.25f, 1e-4f);
    EXPECT_NEAR(changes[2], 1.5f, 1e-4f);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(slider.dragging());

    // 9 is limited to 1.5, the value it already has; the comparison comes after the limit, so
    // nobody is notified.
    slider.SetValue(9);  // clamped, unchanged: silent
    EXPECT_EQ(changes.size(), 3u);
    slider.SetValue(1);
    EXPECT_EQ(changes.size(), 4u);
    // A value of 1 is halfway between 0.5 and 1.5, so the fill ends at half the slider's width.
    EXPECT_FLOAT_EQ(fillRt.anchorMax.x, 0.5f);  // the fill follows the value
}

TEST(UiAnimations, PlaysAtItsSpeedAndRestartsWhenShownAgain) {
    Log::SetEcho(false);
    Engine engine{Engine::Options{"", 1, {}}};
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& banner = engine.CreateObject("Banner", &canvas);
    banner.AddComponent<RectTransform>().Place({.5f, .5f}, {400, 100});
    auto& anim = banner.AddComponent<UiAnimation>();
    // From nothing at 0 s to full scale and alpha at 1 s, rising by 100 on the way. Values between
    // two keys are interpolated evenly.
    anim.keys = {{0, 0, 0, {}}, {1, 1, 1, {0, -100}}};
    GameObject& child = engine.CreateObject("Text", &banner);
    child.AddComponent<RectTransform>().Fill();

    engine.Frame(0.25);
    engine.Frame(0.25);
    EXPECT_NEAR(anim.Current().scale, 0.5f, 1e-3f);
    // After 0.5 s the banner is half of 400 wide and has moved 50 of its 100 up, so its centre is
    // at 960 - 50 = 910. The text fills the banner and has no animation of its own, yet gets the
    // same size, place and alpha.
    const Ui::Placement pl = engine.ui().PlacementOf(child);  // children share it
    EXPECT_NEAR(pl.alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(pl.rect.w, 200, 0.5f);
    EXPECT_NEAR(pl.rect.center().y, 910, 0.5f);

    anim.speed = 2;
    engine.Frame(0.25);
    // At double speed a frame of 0.25 s counts as 0.5 s, so 0.5 becomes 1.0.
    EXPECT_NEAR(anim.elapsed(), 1.0f, 1e-3f);
    engine.Frame(0.25);
    EXPECT_NEAR(anim.Current().scale, 1, 1e-6f);  // held at the last key

    banner.SetActive(false);
    banner.SetActive(true);
    // Hiding and showing goes back to the first key at once, with no frame between, so the banner
    // does not flash at its final size.
    EXPECT_EQ(anim.elapsed(), 0);
    EXPECT_EQ(anim.Current().scale, 0);

    anim.loop = true;
    anim.speed = 1;
    // The speed is 1 again, and the time starts from the 0 the restart left.
    for (int i = 0; i < 5; ++i) engine.Frame(0.25);  // 1.25 s: wrapped to 0.25
    EXPECT_NEAR(anim.elapsed(), 0.25f, 1e-3f);
}

TEST(UiKeys, LetterThenPositionThenEscapeAndFocus) {
    Log::SetEcho(false);
    Engine engine{Engine::Options{"", 1, {}}};
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    std::vector<std::string> pressed;
    auto key = [&](const char* letter, const char* position) -> GameObject& {
        GameObject& obj = engine.CreateObject(letter, &canvas);
        obj.AddComponent<RectTransform>();
        // `letter` is captured as a pointer, which is fine for the literals passed here. It is not
        // the binding's own string, so clearing that one below does not change what gets recorded.
        obj.AddComponent<Button>().onClick = [&pressed, letter] { pressed.push_back(letter); };
        auto& kb = obj.AddComponent<KeyBinding>();
        kb.letter = letter;
        kb.position = position;
        return obj;
    };
    // The letter is what the key types in a Russian layout, the position the Latin letter at the
    // same place on the keyboard.
    key("к", "r");
    GameObject& ha = key("х", "[");
    GameObject& pause = key("pause", "");
    pause.GetComponent<KeyBinding>()->escape = true;
    pause.GetComponent<KeyBinding>()->focusLost = true;
    // "pause" serves only as the object's name and in the record; without a letter or a position
    // the button answers to Escape and lost focus alone.
    pause.GetComponent<KeyBinding>()->letter.clear();

    Ui& ui = engine.ui();
    EXPECT_TRUE(ui.Key({KeyPress::Kind::Text, "к", "r"}));  // Russian system layout
    // No binding has the letter "r", so the position decides and the same button fires.
    EXPECT_TRUE(ui.Key({KeyPress::Kind::Text, "r", "r"}));  // Latin system layout
    EXPECT_TRUE(ui.Key({KeyPress::Kind::Text, "", "["}));   // a key that typed nothing
    EXPECT_FALSE(ui.Key({KeyPress::Kind::Text, "q", "q"}));
    EXPECT_TRUE(ui.Key({KeyPress::Kind::Escape, "", ""}));
    EXPECT_TRUE(ui.Key({KeyPress::Kind::FocusLost, "", ""}));
    ha.SetActive(false);
    // A hidden button takes no keys, neither by letter nor by position, and the false result tells
    // the caller the key was not used.
    EXPECT_FALSE(ui.Key({KeyPress::Kind::Text, "х", "["}));
    EXPECT_EQ(pressed, (std::vector<std::string>{"к", "к", "х", "pause", "pause"}));
    // No frame has run since the key press, so the short pressed look has not ended yet.
    EXPECT_TRUE(engine.Find("к")->GetComponent<Button>()->pressed());  // the pressed look
}
