// Key presses in the battle scene: shells that pick a target by first letter, home on it
// and hit or miss by letter; misfires; shells that meet other ships on their way.
#include "battle/shell.hpp"

#include <string>
#include <vector>

#include "battle/word_plate.hpp"
#include "battle_fixture.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

using namespace platform;

class ShellTest : public BattleTest {
protected:
    void SetUp() override {
        Arg::storage.language = "eng";
        LoadBattle();
    }
    bool Targeted(const Wordship& ship) const { return WordshipsManager::activeWordship.get() == &ship; }
    /// Until every shell in flight has struck (or gone).
    void RunUntilShellsGone() {
        for (int i = 0; i < 200 && Count("Shell") > 0; ++i) engine.Frame(kFrame);
        ASSERT_EQ(Count("Shell"), 0);
    }
};

TEST_F(ShellTest, FirstLetterPicksTheFirstMatchingShipThenEveryShellFliesToIt) {
    Wordship& rocket = Ship("rocket", {0, 3, 0});
    Wordship& rain = Ship("rain", {0, 1, 0});  // in the shells' way
    Arg::battle.hitsRow = 4;
    Type("r");
    engine.Frame(kFrame);
    ASSERT_TRUE(Targeted(rocket));
    EXPECT_EQ(rocket.wordText->color, (Color{1, 0.6509804f, 0, 1}));
    EXPECT_TRUE(rocket.target->activeSelf());
    EXPECT_EQ(rocket.canvas->sortingOrder, 4);
    EXPECT_FALSE(rain.target->activeSelf());
    RunUntilShellsGone();
    EXPECT_EQ(rocket.health, 5);
    EXPECT_EQ(Arg::battle.hitsRow, 5);
    EXPECT_EQ(Count("HitEffect"), 1);
    EXPECT_EQ(rain.health, 4);  // passed through untouched
    EXPECT_EQ(rain.wordText->text, "rain");

    // A wrong letter flies to the target all the same and misses there, which its plate
    // shows in red for a moment.
    const Image& plate = *rocket.plate->gameObject().GetComponent<Image>();
    const Color plateColour = plate.color;
    Type("x");
    engine.Frame(kFrame);
    RunUntilShellsGone();
    EXPECT_EQ(Arg::battle.hitsRow, 0);
    EXPECT_EQ(Count("MissEffect"), 1);
    engine.Frame(kFrame);
    EXPECT_TRUE(rocket.plate->showingMiss());
    EXPECT_GT(plate.color.r, plateColour.r + 0.4f);
    EXPECT_FLOAT_EQ(plate.color.a, plateColour.a);
    EXPECT_FALSE(rain.plate->showingMiss());
    Run(0.1);
    EXPECT_EQ(rocket.health, 5);
    EXPECT_EQ(rocket.wordText->text, "ocket");
    EXPECT_TRUE(Targeted(rocket));
    Run(0.5);
    EXPECT_EQ(plate.color, plateColour);  // and back to its own colour
    EXPECT_EQ(rain.health, 4);
    EXPECT_EQ(Played("Выстрел"), 2);
    EXPECT_EQ(Played("Попадание"), 1);
    const BattleRecord& log = BattleLog::Current();
    EXPECT_EQ(log.shellsFired, 2);
    EXPECT_EQ(log.hits, 1);
    EXPECT_EQ(log.misses, 1);
}

TEST_F(ShellTest, LetterNoShipStartsWithMisfiresAndKeepsTheStreak) {
    for (bool emptyField : {true, false}) {
        SCOPED_TRACE(emptyField);
        if (!emptyField) {
            Ship("rocket", {0, 3, 0});
            Ship("rain", {1, 3, 0});
        }
        Arg::battle.hitsRow = 3;
        const int misfires = Played("Осечка");
        Type("q");
        Run(0.2);
        EXPECT_EQ(Played("Осечка"), misfires + 1);
        EXPECT_EQ(Played("Выстрел"), 0);
        EXPECT_FALSE(WordshipsManager::activeWordship);
        EXPECT_EQ(Count("Shell"), 0);
        EXPECT_EQ(Count("HitEffect") + Count("MissEffect"), 0);
        EXPECT_EQ(Arg::battle.hitsRow, 3);
    }
}

// Five letters in quick succession, a frame apart: each shell is judged against the
// letter shown after the hit before it.
TEST_F(ShellTest, WholeWordTypedQuicklyDestroysTheShip) {
    Arg::battle.coinLevel = 2;
    Arg::battle.coinsInLevel = 0;
    Wordship& comet = Ship("comet", {0.3f, 2.5f, 0});
    GameObject* ship = &comet.gameObject();
    Ref<GameObject> alive(ship);
    for (const char* letter : {"c", "o", "m", "e", "t"}) {
        Type(letter);
        engine.Frame(kFrame);
    }
    Run(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Arg::battle.hitsRow, 5);
    EXPECT_EQ(Played("Попадание"), 5);
    EXPECT_EQ(Played("Взрыв"), 1);
    EXPECT_EQ(Arg::battle.coinsInLevel, 2);
    EXPECT_FALSE(WordshipsManager::activeWordship);
    EXPECT_TRUE(WordshipsManager::words.empty());
}

// A key pressed on another system layout still types the letter printed at its place.
TEST_F(ShellTest, KeyPositionTypesTheLetterOfTheShownLayout) {
    Arg::storage.language = "rus";
    LoadBattle();
    Wordship& ship = Ship("корабль", {0, 3, 0});
    Type("r", "r");  // the key that is "к" on a Russian keyboard
    engine.Frame(kFrame);
    EXPECT_EQ(WordshipsManager::activeWordship.get(), &ship);
    Run(1);
    EXPECT_EQ(ship.wordText->text, "орабль");
}

// A shell whose target went earlier in the same step ignores any ship it meets then, and
// goes at its next step.
TEST_F(ShellTest, ContactWithNoTargetIsIgnored) {
    Wordship& first = Ship("a", {0, 3, 0});
    Wordship& other = Ship("b", {-1.5f, 0, 0});
    auto& shell = engine.Instantiate(battle_templates::Shell(), {-1.5f, 0.3f, 0});
    shell.GetComponent<Shell>()->chr = "a";
    // Runs after the shell's own step, before the physics step that brings the contact.
    struct ClearTarget : Component {
        Wordship* ship = nullptr;
        void OnPhysicsStep() override {
            if (ship) ship->DestroyWordship();
            ship = nullptr;
        }
    };
    engine.CreateObject("Clearer").AddComponent<ClearTarget>().ship = &first;
    Arg::battle.hitsRow = 2;
    Ref<GameObject> shellRef(&shell);
    engine.Frame(kFrame);
    EXPECT_FALSE(WordshipsManager::activeWordship);
    EXPECT_EQ(other.health, 1);
    EXPECT_EQ(Arg::battle.hitsRow, 2);
    EXPECT_EQ(Count("MissEffect") + Count("HitEffect"), 0);
    engine.Frame(kFrame);
    EXPECT_FALSE(shellRef);
}

TEST_F(ShellTest, KeyboardTakesTheSavedWidth) {
    Arg::storage.keyboardScaleX = 0.8f;
    LoadBattle();
    // Narrower, its keys closer together, every letter as large as at full width.
    GameObject& panel = Obj("KeyboardPanel");
    EXPECT_NEAR(engine.ui().PlacementOf(panel).rect.w, 0.8f * 1080, 0.5f);
    GameObject& key = Obj("Key_w");
    EXPECT_LT(engine.ui().PlacementOf(key).rect.w, 0.81f * 1080 / 10);
    for (Transform* child : key.transform().children()) {
        const Ui::Placement label = engine.ui().PlacementOf(child->gameObject());
        EXPECT_FLOAT_EQ(label.scale.x, 1);
        EXPECT_FLOAT_EQ(label.scale.y, 1);
    }
    EXPECT_TRUE(Obj("KeyboardEng").activeSelf());
    EXPECT_FALSE(Obj("KeyboardRus").activeSelf());
}

// Typing straight on into the next word: once every letter a ship has left is on its way,
// it stops being the target, so the next key starts another word; the shells in flight
// still finish the first ship, and every correct key counts once in the streak.
TEST_F(ShellTest, NextWordStartsOnceTheLastLetterIsFired) {
    Arg::battle.hitsRow = 0;
    Wordship& flora = Ship("flora", {-1.2f, 3.2f, 0});
    Ref<Wordship> floraRef(&flora);
    Wordship& biology = Ship("biology", {1.2f, 3.4f, 0});
    Ref<Wordship> biologyRef(&biology);
    // Typed at 12 keys a second, through the physical keyboard.
    const double keyGap = 1.0 / 12;
    bool releasedAtOnce = false;
    double next = engine.time().time;
    for (const std::string word : {"flora", "biology"}) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            while (engine.time().time + 1e-9 < next) engine.Frame(kFrame);
            Type(word.substr(i, 1));
            engine.Frame(kFrame);
            if (word == "flora" && i + 1 == word.size())
                releasedAtOnce =
                    !WordshipsManager::activeWordship && floraRef && !flora.target->activeSelf();
            next += keyGap;
        }
    }
    EXPECT_TRUE(releasedAtOnce);
    for (int i = 0; i < 300 && (floraRef || biologyRef); ++i) engine.Frame(kFrame);
    EXPECT_FALSE(floraRef);
    EXPECT_FALSE(biologyRef);
    EXPECT_EQ(BattleLog::Current().misses, 0);
    EXPECT_EQ(BattleLog::Current().misfires, 0);
    EXPECT_EQ(BattleLog::Current().hits, 12);
    EXPECT_EQ(Arg::battle.hitsRow, 12);
}

// A ship whose letters are all on their way is passed over by the next first letter, even
// when its word starts with it; a wrong letter keeps its target.
TEST_F(ShellTest, ShipWithEveryLetterInFlightIsPassedOver) {
    Wordship& ab = Ship("ab", {0, 3.5f, 0});
    Ref<Wordship> abRef(&ab);
    Wordship& ax = Ship("ax", {1.5f, 3.5f, 0});
    Type("a");
    engine.Frame(kFrame);
    Type("z");  // wrong: not on its way to anything
    engine.Frame(kFrame);
    EXPECT_TRUE(Targeted(ab));
    Type("b");
    engine.Frame(kFrame);
    EXPECT_FALSE(WordshipsManager::activeWordship);
    Type("a");
    engine.Frame(kFrame);
    EXPECT_TRUE(Targeted(ax));
    RunUntilShellsGone();
    EXPECT_FALSE(abRef);
    EXPECT_EQ(ax.health, 1);
    EXPECT_EQ(BattleLog::Current().misses, 1);
}
