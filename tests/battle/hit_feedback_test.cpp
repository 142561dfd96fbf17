// What makes hits felt: the trail to the locked ship, a finished word's pop-up with the
// streak, and a life lost flashing the screen red and rocking the base.
#include "battle/hit_feedback.hpp"

#include <string>

#include "battle_fixture.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

using namespace platform;

class HitFeedbackTest : public BattleTest {
protected:
    void SetUp() override {
        Arg::storage.language = "eng";
        LoadBattle();
    }
    int ActiveDots() {
        int n = 0;
        for (GameObject* o : engine.Objects())
            if (o->name() == "TrailDot" && o->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(HitFeedbackTest, TrailFollowsTheTargetAndAFinishedWordSaysSo) {
    Wordship& ship = Ship("ab", {1, 3, 0});
    engine.Frame(kFrame);
    EXPECT_EQ(ActiveDots(), 0);
    Type("a");
    engine.Frame(kFrame);
    ASSERT_EQ(ActiveDots(), TargetTrail::kDots);
    // Every dot lies between the base and the ship.
    for (GameObject* o : engine.Objects()) {
        if (o->name() != "TrailDot") continue;
        const Vec3 p = o->transform().position();
        EXPECT_GT(p.y, layout::kBasePoint.y);
        EXPECT_LT(p.y, ship.transform().position().y);
    }
    Arg::battle.hitsRow = 11;
    Type("b");
    for (int i = 0; i < 60 && Count("WordDonePopup") == 0; ++i) engine.Frame(kFrame);
    ASSERT_EQ(Count("WordDonePopup"), 1);
    engine.Frame(kFrame);
    EXPECT_EQ(Obj("WordDonePopup").GetComponentInChildren<Label>()->text, "Streak 13!");
    EXPECT_EQ(Count("Flourish"), 1);
    EXPECT_EQ(ActiveDots(), 0);  // no target any more
}

TEST_F(HitFeedbackTest, ALifeLostFlashesRedAndRocksTheBase) {
    Arg::battle.wordshipSpeed = 4;
    Ship("comet", {0, -1, 0});
    GameObject& flash = Obj("LifeLostFlash");
    const SpriteRenderer& base = *Obj("Defender").GetComponent<SpriteRenderer>();
    float rocked = 0, reddest = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Frame(kFrame);
        rocked = std::max(rocked, std::abs(base.rotation));
        if (flash.activeInHierarchy())
            reddest = std::max(reddest, flash.GetComponent<Image>()->color.a);
    }
    EXPECT_EQ(Arg::battle.health, 2);
    EXPECT_GT(rocked, 3);
    EXPECT_GT(reddest, 0.2f);
    Run(1);
    EXPECT_FALSE(flash.activeInHierarchy());  // and gone again
    EXPECT_FLOAT_EQ(base.rotation, 0);
}
