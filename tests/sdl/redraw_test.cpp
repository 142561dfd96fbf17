// A frame that changes nothing on the screen is not drawn again; input and timers that
// change something are drawn in the frame they happen. A still screen may sleep until the
// next timer.
#include <gtest/gtest.h>

#include "app/native_runner.hpp"
#include "content/leaderboard_overlay.hpp"
#include "content/scenes.hpp"
#include "menus/fake_board_services.hpp"
#include "sdl/sdl_fixture.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

using namespace platform;
using namespace sdltest;

namespace {

class Redraw : public SdlFixture {
protected:
    void SetUp() override {
        BackToProcessStart();
        Arg::prefs = &engine.prefs();
        Open(270, 480);
        scenes::RegisterScenes(engine);
        engine.LoadScene(scenes::kMenu);
        // Let the menu settle: whatever it animates on opening has finished after 3 s.
        for (int i = 0; i < 180; ++i) Step();
    }
    void TearDown() override {
        SdlFixture::TearDown();
        BackToProcessStart();
    }
    bool Step() {
        engine.Frame(1.0 / 60);
        return backend->Draw();
    }
    int Drawn(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) drawn += Step();
        return drawn;
    }
    // The centre of the first visible, interactable button.
    Vec2 SomeButton() {
        for (GameObject* obj : engine.Objects()) {
            auto* button = obj->GetComponent<Button>();
            auto* rt = obj->GetComponent<RectTransform>();
            if (button && rt && button->interactable && obj->activeInHierarchy())
                return engine.ui().RectOf(*rt).center();
        }
        ADD_FAILURE() << "the menu shows no button";
        return {};
    }
    Label* SomeLabel() {
        for (GameObject* obj : engine.Objects())
            if (auto* label = obj->GetComponent<Label>();
                label && obj->activeInHierarchy() && !label->text.empty())
                return label;
        ADD_FAILURE() << "the menu shows no label";
        return nullptr;
    }
};

}  // namespace

TEST_F(Redraw, StillMenuIsNotDrawnAgainUntilInputChangesIt) {
    EXPECT_EQ(Drawn(120), 0);
    const std::uint64_t before = backend->framesDrawn();

    engine.QueuePointer(Engine::PointerPhase::Down, SomeButton());
    EXPECT_TRUE(Step()) << "the pressed look shows in the frame of the press";
    EXPECT_EQ(backend->framesDrawn(), before + 1);
    engine.QueuePointer(Engine::PointerPhase::Move, SomeButton());  // no visible change
    EXPECT_EQ(Drawn(30), 0);
}

TEST_F(Redraw, TimerThatChangesALabelIsDrawnWhenDue) {
    Label* label = SomeLabel();
    ASSERT_TRUE(label);
    GameObject& owner = engine.CreateObject("Timer");
    engine.StartRoutine(owner, 0.2f, [label] { label->text += "!"; });
    Step();  // the new, empty object shows nothing
    const double idle = IdleWaitSeconds(engine);
    EXPECT_GT(idle, 0.15);
    EXPECT_LE(idle, 0.2 + 1e-6);

    int framesUntilDrawn = 0;
    while (!Step() && framesUntilDrawn < 60) ++framesUntilDrawn;
    EXPECT_NEAR(framesUntilDrawn, 11, 1);                  // 0.2 s at 60 frames per second
    EXPECT_EQ(IdleWaitSeconds(engine), kLongestIdleWait);  // nothing else waits
    EXPECT_EQ(Drawn(10), 0);
}

TEST_F(Redraw, ScreenshotsAndCapturesDrawEvenWhenNothingChanged) {
    EXPECT_EQ(Drawn(10), 0);
    const std::uint64_t before = backend->framesDrawn();
    const auto px = Capture();
    EXPECT_EQ(backend->framesDrawn(), before + 1);
    EXPECT_EQ(px.width, 270);
    EXPECT_FALSE(Step());  // what the capture drew is what the output shows
}

TEST_F(Redraw, StillOnlineBoardIsNotDrawnAgainUntilTheServicesViewChanges) {
    auto owned = std::make_unique<FakeBoardServices>("");
    FakeBoardServices& fake = *owned;
    fake.otherwise = {.source = BoardView::Source::Online,
                      .top = {{1, "ann", 12, "2024-05-01T10:00:00Z", false}}};
    engine.SetServices(std::move(owned));
    for (GameObject* obj : engine.Objects())  // a still clock: the reset's minute stays
        if (auto* overlay = obj->GetComponent<LeaderboardOverlay>())
            overlay->clock = [] { return std::int64_t{1714566896}; };
    engine.services().ShowLeaderboardUI();
    for (int i = 0; i < 60; ++i) Step();
    const int reads = fake.reads;
    EXPECT_EQ(Drawn(120), 0);
    EXPECT_GT(fake.reads, reads) << "the board is followed while open";
    EXPECT_EQ(IdleWaitSeconds(engine), kLongestIdleWait);  // and the runner may sleep

    fake.otherwise.top.push_back({2, "bob", 9, "2024-05-01T11:00:00Z", false});
    EXPECT_TRUE(Step()) << "the answer shows in the frame it is seen";
    EXPECT_EQ(Drawn(30), 0);
}
