// The UI kit's wiring: a button bound to a component added after it, and bilingual labels.
#include "content/ui_kit.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "platform/screen_shape.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

// The two fields keep the two ways of binding apart: `clicks` moves through a member function
// pointer, `last` only through the test's lambda.
struct Counter : Component {
    int clicks = 0;
    int last = 0;
    void Click() { ++clicks; }
};

class UiKitTest : public ::testing::Test {
protected:
    // The engine and the canvas are members, so both already exist when this body resets the
    // process-wide state; the destructor's reset likewise runs before they are torn down.
    UiKitTest() {
        Log::SetEcho(false);
        BackToProcessStart();
    }
    ~UiKitTest() override { BackToProcessStart(); }

    Engine engine{Engine::Options{"", 1, {}}};
    // Must stay declared below `engine`: members are initialised in declaration order, and this
    // initialiser uses it.
    GameObject& canvas = ui_kit::ScreenCanvas(engine, "Canvas", 0);
};

}  // namespace

TEST_F(UiKitTest, ButtonBoundToALaterComponentReachesItUntilItIsGone) {
    GameObject& button = ui_kit::TextButton(canvas, "Button", "", {}, {});
    GameObject& other = engine.CreateObject("Holder");
    auto& counter = button.AddComponent<Counter>();
    auto& elsewhere = other.AddComponent<Counter>();
    ui_kit::BindClick(button, counter, &Counter::Click);
    // This button's target sits on a different object, so the target can be destroyed while the
    // button stays and can still be pressed.
    GameObject& second = ui_kit::TextButton(canvas, "Second", "", {}, {});
    ui_kit::BindClick(second, elsewhere, [](Counter& c) { c.last = 7; });

    button.GetComponent<Button>()->Press();
    second.GetComponent<Button>()->Press();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(elsewhere.last, 7);

    // Once its target is on its way out, the click does nothing (and does not crash).
    engine.Destroy(other);
    // Clears the 7 left by the first press, so a click that still got through would show as 7
    // again. No frame runs after Destroy, because `elsewhere` still refers to the component being
    // destroyed.
    elsewhere.last = 0;
    second.GetComponent<Button>()->Press();
    EXPECT_EQ(elsewhere.last, 0);
}

// The first checks come before any frame has run, so the texts must be right from the moment the
// labels are built. After the change of language both objects are hidden and shown again before
// the frame, so what is tested is a label picking up the language when it reappears, not one that
// stays on screen.
TEST_F(UiKitTest, BilingualLabelsShowTheLanguageAtOnceAndFollowIt) {
    Arg::storage.language = "eng";
    GameObject& text = ui_kit::BiText(canvas, "Text", {"Привет", "Hello"}, 40, {});
    GameObject& button = ui_kit::BiButton(canvas, "Button", {"Назад", "Back"}, {}, [] {});
    EXPECT_EQ(text.GetComponent<Label>()->text, "Hello");
    EXPECT_EQ(ui_kit::ButtonLabel(button).text, "Back");

    Arg::storage.language = "rus";
    text.SetActive(false);
    text.SetActive(true);
    button.SetActive(false);
    button.SetActive(true);
    engine.Frame(0.02);
    EXPECT_EQ(text.GetComponent<Label>()->text, "Привет");
    EXPECT_EQ(ui_kit::ButtonLabel(button).text, "Назад");
}

// An element built during play keeps its place in portrait and grows in landscape.
TEST_F(UiKitTest, ScaledInLandscapeKeepsThePlaceItWasBuiltWith) {
    engine.Frame(0.02);
    GameObject& box = ui_kit::Element(canvas, "Box", {{0.5f, 0.5f}, {300, 200}});
    ui_kit::ScaleInLandscape(box, 1.5f);
    engine.Frame(0.02);
    EXPECT_EQ(engine.ui().PlacementOf(box).rect.w, 300);
    EXPECT_EQ(engine.ui().PlacementOf(box).rect.h, 200);
    engine.screenShape().Set(1920, 1080);
    engine.Frame(0.02);
    EXPECT_EQ(engine.ui().PlacementOf(box).rect.w, 450);
}
