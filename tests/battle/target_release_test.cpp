// Letting a target go: Backspace releases it, a tap on a ship chooses that ship for the
// next key of its letter, the first letter otherwise still picks the first ship that waits
// for it, and the bar under a word shows the letters already on their way.
#include <string>

#include "battle/attack_board.hpp"
#include "battle/word_plate.hpp"
#include "battle_fixture.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

using namespace platform;

class TargetReleaseTest : public BattleTest {
protected:
    void SetUp() override {
        Arg::storage.language = "eng";
        LoadBattle();
    }
    bool Targeted(const Wordship& ship) const {
        return WordshipsManager::activeWordship.get() == &ship;
    }
    void TypeWord(const std::string& letters) {
        for (char c : letters) {
            Type(std::string(1, c));
            engine.Frame(kFrame);
        }
    }
    void RunUntilShellsGone() {
        for (int i = 0; i < 300 && Count("Shell") > 0; ++i) engine.Frame(kFrame);
        ASSERT_EQ(Count("Shell"), 0);
    }
    void TapOn(const Wordship& ship) {
        const Camera& camera = *Obj("Камера").GetComponent<Camera>();
        const Vec2 at = camera.WorldToCanvas(ship.transform().position());
        engine.QueuePointer(Engine::PointerPhase::Down, at);
        engine.QueuePointer(Engine::PointerPhase::Up, at);
        engine.Frame(kFrame);
    }
    const RectTransform& SentBar(const Wordship& ship) {
        return *ship.plate->gameObject()
                    .transform()
                    .children()
                    .front()
                    ->gameObject()
                    .GetComponent<RectTransform>();
    }
};

// "c" locks cup; Backspace lets it go, whether the "c" is still flying or has struck; then
// "cube" destroys cube without a miss, and cup keeps the letter it was hit by.
TEST_F(TargetReleaseTest, BackspaceAfterAWrongFirstLetterLetsTheRightWordBeTyped) {
    for (int framesBeforeBackspace : {0, 1, 60}) {
        SCOPED_TRACE(framesBeforeBackspace);
        LoadBattle();
        Wordship& cup = Ship("cup", {-1, 3, 0});
        Wordship& cube = Ship("cube", {1, 3, 0});
        TypeWord("c");
        ASSERT_TRUE(Targeted(cup));
        for (int i = 0; i < framesBeforeBackspace; ++i) engine.Frame(kFrame);
        Press(KeyPress::Kind::Backspace);
        engine.Frame(kFrame);
        EXPECT_FALSE(WordshipsManager::activeWordship);
        EXPECT_FALSE(cup.target->activeSelf());
        EXPECT_EQ(cup.wordText->color, (Color{1, 1, 1, 1}));
        const Ref<Wordship> cubeRef(cube);
        TypeWord("cube");
        RunUntilShellsGone();
        engine.Frame(kFrame);
        EXPECT_FALSE(cubeRef);
        EXPECT_EQ(cup.wordText->text, "up");
        EXPECT_EQ(BattleLog::Current().misses, 0);
        EXPECT_EQ(BattleLog::Current().misfires, 0);
        WordshipsManager::Clear();
    }
}

// A tap chooses a ship for the next key of its letter even when another ship comes first
// with it; a tap on another ship lets the target go; with no tap the first ship waiting
// for the letter is taken.
TEST_F(TargetReleaseTest, ATapChoosesTheShipTheNextKeyTargets) {
    Wordship& cup = Ship("cup", {-1.5f, 3, 0});
    Wordship& cube = Ship("cube", {1.5f, 3, 0});
    TapOn(cube);
    EXPECT_FALSE(WordshipsManager::activeWordship);
    TypeWord("c");
    EXPECT_TRUE(Targeted(cube));
    TapOn(cup);
    EXPECT_FALSE(WordshipsManager::activeWordship);
    EXPECT_FALSE(cube.target->activeSelf());
    TypeWord("c");
    EXPECT_TRUE(Targeted(cup));
    // The choice was used up: after Backspace a "c" goes to the first ship waiting for it.
    Press(KeyPress::Kind::Backspace);
    // (cup and cube have their "c" on its way: they wait for a "u" now.)
    Wordship& cap = Ship("cap", {0, 2, 0});
    Wordship& cop = Ship("cop", {0, 1, 0});
    TypeWord("c");
    EXPECT_TRUE(Targeted(cap));
    TapOn(cop);
    TypeWord("c");
    EXPECT_TRUE(Targeted(cop));
    RunUntilShellsGone();
    EXPECT_EQ(BattleLog::Current().misses, 0);

    // A tap beside every ship chooses none; a tap during the pause does nothing.
    const Camera& camera = *Obj("Камера").GetComponent<Camera>();
    const Vec2 empty = camera.WorldToCanvas({0, -1, 0});
    engine.QueuePointer(Engine::PointerPhase::Down, empty);
    engine.QueuePointer(Engine::PointerPhase::Up, empty);
    engine.Frame(kFrame);
    EXPECT_FALSE(WordshipsManager::ChosenWordship());
    Press(KeyPress::Kind::Escape);
    engine.Frame(kFrame);
    TapOn(cup);
    EXPECT_FALSE(WordshipsManager::ChosenWordship());
}

// The bar under a word covers the letters shells carry to it, and goes once they struck.
TEST_F(TargetReleaseTest, TheLettersOnTheirWayAreMarkedUnderTheWord) {
    Wordship& cube = Ship("cube", {0, 3, 0});
    const float perLetter = cube.plate->pixelsPerLetter;
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(SentBar(cube).size.x, 0);
    TypeWord("cu");
    EXPECT_FLOAT_EQ(SentBar(cube).size.x, 2 * perLetter);
    TypeWord("x");  // a wrong letter takes nothing off
    EXPECT_FLOAT_EQ(SentBar(cube).size.x, 2 * perLetter);
    RunUntilShellsGone();
    engine.Frame(kFrame);
    EXPECT_EQ(cube.wordText->text, "be");
    EXPECT_FLOAT_EQ(SentBar(cube).size.x, 0);
}
