// Ships: words counted and cut by letter, hits, knock-back, the one-time destruction, the
// three kinds' speeds, the big ship's launches and the registry that outlives scenes.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/big_wordship.hpp"
#include "battle/char_wordship.hpp"
#include "battle_fixture.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "words/utf8.hpp"
#include "words/word_storage.hpp"

using namespace platform;

using WordshipTest = BattleTest;

TEST_F(WordshipTest, EveryCorrectLetterTakesOneLetterOffAtOnce) {
    // Russian letters are two bytes each: "корабль" has seven of them.
    for (const std::string word : {"корабль", "comet"}) {
        SCOPED_TRACE(word);
        Wordship& ship = Ship(word, {0, 2, 0});
        EXPECT_EQ(ship.health, static_cast<int>(word == "comet" ? 5 : 7));
        // All letters in the same frame: each is judged against the letter shown after
        // the hit before it, not the one the 0.05 s refresh would show later.
        std::vector<std::string> left;
        const std::vector<std::string> letters =
            word == "comet" ? std::vector<std::string>{"c", "o", "m", "e", "t"}
                            : std::vector<std::string>{"к", "о", "р", "а", "б", "л", "ь"};
        for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
            ASSERT_TRUE(ship.TakeDamage(letters[i]));
            EXPECT_FALSE(ship.TakeDamage(letters[i]));  // the letter just hit is gone
            left.push_back(ship.wordText->text);
        }
        if (word == "comet") {
            EXPECT_EQ(left, (std::vector<std::string>{"omet", "met", "et", "t"}));
        }
        EXPECT_EQ(ship.health, 1);
        EXPECT_TRUE(ship.TakeDamage(letters.back()));
        EXPECT_TRUE(ship.gameObject().isDestroyed());
        engine.Frame(kFrame);
    }
}

TEST_F(WordshipTest, WrongLetterChangesNothing) {
    Wordship& ship = Ship("rocket", {0, 2, 0});
    EXPECT_FALSE(ship.TakeDamage("x"));
    EXPECT_FALSE(ship.TakeDamage("R"));  // no case folding
    EXPECT_EQ(ship.health, 6);
    EXPECT_EQ(ship.wordText->text, "rocket");
    Run(0.1);
    EXPECT_EQ(ship.wordText->text, "rocket");
}

TEST_F(WordshipTest, HitKnocksTheShipBackUntilTheVelocityReset) {
    Wordship& ship = Ship("comet", {0, 2, 0});
    engine.Frame(kFrame);
    auto* body = ship.gameObject().GetComponent<Rigidbody2D>();
    ASSERT_TRUE(ship.TakeDamage("c"));
    EXPECT_GT(body->velocity().y, 0);
    Run(0.1);
    EXPECT_GT(ship.transform().position().y, 2.05f);
    Run(0.22);  // the reset loop and the one-off reset after the hit have both run
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    const float y = ship.transform().position().y;
    Run(0.2);
    EXPECT_EQ(ship.transform().position().y, y);
}

// Whatever asks for it a second time in the same frame, a ship explodes once: one sound,
// one explosion, one coin pop-up paying the coin level once.
TEST_F(WordshipTest, ShipIsDestroyedAtMostOncePerFrame) {
    enum class Second { DestroyAgain, DestroyAll, NextLetter };
    for (Second second : {Second::DestroyAgain, Second::DestroyAll, Second::NextLetter}) {
        SCOPED_TRACE(static_cast<int>(second));
        Arg::battle.coinsInLevel = 0;
        Arg::battle.coinLevel = 3;
        const int booms = Played("Взрыв");
        Wordship& ship = Ship("ab", {0, 2, 0});
        ASSERT_TRUE(ship.TakeDamage("a"));
        ship.DestroyWordship();
        switch (second) {
            case Second::DestroyAgain: ship.DestroyWordship(); break;
            case Second::DestroyAll: WordshipsManager::DestroyAllWordships(); break;
            case Second::NextLetter: ship.TakeDamage("b"); break;
        }
        EXPECT_EQ(Count("CoinPopup"), 1);
        EXPECT_EQ(Count("Explosion"), 1);
        Run(0.1);
        EXPECT_EQ(Arg::battle.coinsInLevel, 3);
        EXPECT_EQ(Played("Взрыв"), booms + 1);
        EXPECT_TRUE(WordshipsManager::words.empty());
        Run(1.2);  // the pop-up and the explosion remove themselves
        EXPECT_EQ(Count("CoinPopup"), 0);
        EXPECT_EQ(Count("Explosion"), 0);
    }
}

TEST_F(WordshipTest, ExplosionGrowsAndFadesCoinPopUpRisesAndFades) {
    Arg::battle.coinLevel = 3;
    Ship("a", {0.5f, 1, 0}).DestroyWordship();
    engine.Frame(kFrame);
    GameObject& boom = Obj("Explosion");
    GameObject& coin = Obj("CoinPopup");
    const float scale0 = boom.transform().localScale().x;
    const float alpha0 = boom.GetComponent<SpriteRenderer>()->color.a;
    const float y0 = coin.transform().position().y;
    Run(0.3);
    EXPECT_GT(boom.transform().localScale().x, scale0);
    EXPECT_LT(boom.GetComponent<SpriteRenderer>()->color.a, alpha0);
    EXPECT_GT(coin.transform().position().y, y0);
    auto* coinLabel = coin.GetComponentInChildren<Label>();
    EXPECT_EQ(coinLabel->text, "+3$");
    EXPECT_LT(coinLabel->color.a, 1);
}

TEST_F(WordshipTest, EachKindDescendsAtItsOwnSpeedStraightToTheBase) {
    struct Case {
        Template tmpl;
        float factor;
    };
    Arg::battle.wordshipSpeed = 1;
    const Template ordinary = battle_templates::Wordship();
    for (const Case& c : {Case{ordinary, 1}, Case{battle_templates::CharWordship(), 0.6f},
                          Case{battle_templates::BigWordship(ordinary), 0.5f}}) {
        SCOPED_TRACE(c.tmpl.name);
        Wordship& ship = Ship("x", {0, 3, 0}, c.tmpl);
        EXPECT_EQ(ship.speed, 1);
        Arg::battle.wordshipSpeed = 5;  // later changes do not reach a ship already flying
        Run(1);
        EXPECT_NEAR(ship.transform().position().y, 3 - c.factor, 1e-3f);
        EXPECT_EQ(ship.transform().position().x, 0);
        Run(20);  // arrives and stays, never overshooting
        EXPECT_NEAR(ship.transform().position().y, -1.9f, 1e-5f);
        EXPECT_EQ(ship.transform().position().z, 0);
        Arg::battle.wordshipSpeed = 1;
        engine.Destroy(ship.gameObject());
        WordshipsManager::ResetStatics();
    }
}

TEST_F(WordshipTest, WordsComeFromTheChosenListOrTheLetterList) {
    struct Case {
        Template tmpl;
        int dictionary;
        int expected;
    };
    Arg::storage.language = "eng";
    const Template ordinary = battle_templates::Wordship();
    for (const Case& c : {Case{ordinary, 1, 1}, Case{ordinary, 0, 0},
                          Case{battle_templates::CharWordship(), 2, 0}}) {
        Arg::storage.indexOfDictionary = c.dictionary;
        const auto& list = WordStorage::ReturnDictionary(c.expected);
        for (int i = 0; i < 20; ++i) {
            auto* ship = engine.Instantiate(c.tmpl, {0, 3, 0}).GetComponent<Wordship>();
            EXPECT_NE(std::find(list.begin(), list.end(), ship->word), list.end()) << ship->word;
            EXPECT_EQ(ship->wordText->text, ship->word);
            EXPECT_EQ(ship->health, static_cast<int>(CodePointCount(ship->word)));
            if (c.expected == 0) {
                // One letter: the first correct hit destroys it.
                EXPECT_TRUE(ship->TakeDamage(ship->word));
                EXPECT_TRUE(ship->gameObject().isDestroyed());
            }
        }
    }
}

TEST_F(WordshipTest, BigShipLaunchesAnOrdinaryShipEveryFiveSeconds) {
    Wordship& big = Ship("titan", {1, 3, 0}, battle_templates::BigWordship(battle_templates::Wordship()));
    engine.Frame(kFrame);  // started at the frame's first boundary, before its step
    const double started = 0;
    std::vector<double> launches;
    for (int i = 0; i < 600; ++i) {  // 12 s
        const int before = Count("Wordship");
        engine.Frame(kFrame);
        if (Count("Wordship") > before) launches.push_back(engine.time().time);
    }
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_NEAR(launches[0], started + 5, 1e-6);
    EXPECT_NEAR(launches[1], started + 10, 1e-6);
    EXPECT_EQ(WordshipsManager::words.size(), 3u);
    for (auto& ref : WordshipsManager::words) {
        if (ref.get() == &big) continue;
        EXPECT_EQ(ref->gameObject().name(), "Wordship");
        EXPECT_EQ(ref->gameObject().tag(), "Enemy");
        // Down its own column, below its word, flying straight to the base line.
        EXPECT_NEAR(ref->transform().position().x, 1, 1e-5f);
        EXPECT_NEAR(ref->transform().position().y, 3 - BigWordship::kLaunchDrop, 1e-5f);
        EXPECT_NEAR(ref->basePoint.x, 1, 1e-5f);
    }
}

// Ships that go with their scene do not leave the registry by themselves: their entries
// read as none and are no ships any more.
// Enemies look different: ordinary ships wear three designs, the letter ship and the big
// ship one each of their own.
TEST_F(WordshipTest, ShipsComeInDesignsOfTheirOwn) {
    for (int i = 0; i < 30; ++i) Ship("a", {0, 3, 0});
    Ship("b", {0, 3, 0}, battle_templates::CharWordship());
    Ship("c", {0, 3, 0}, battle_templates::BigWordship(battle_templates::Wordship()));
    engine.Frame(kFrame);
    std::vector<std::string> ordinary, others;
    for (GameObject* obj : engine.Objects()) {
        if (obj->isDestroyed() || !obj->GetComponent<Wordship>()) continue;
        const std::string& picture = obj->GetComponent<SpriteRenderer>()->picture;
        if (obj->name() == "Wordship") {
            ordinary.push_back(picture);
        } else {
            others.push_back(picture);
        }
    }
    std::sort(ordinary.begin(), ordinary.end());
    ordinary.erase(std::unique(ordinary.begin(), ordinary.end()), ordinary.end());
    EXPECT_EQ(ordinary, (std::vector<std::string>{"enemy_ship", "enemy_ship_1", "enemy_ship_2"}));
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"enemy_big_ship", "enemy_char_ship"}));
}

TEST_F(WordshipTest, RegistryOutlivesTheScene) {
    engine.RegisterScene("Empty", [](Engine&) {});
    Ship("rocket", {0, 3, 0});
    Ship("rain", {1, 3, 0});
    GameObject& camera = engine.CreateObject("Камера");
    auto& registry = camera.AddComponent<WordshipsManager>();
    ASSERT_TRUE(registry.FindCharInWords("r"));
    engine.LoadScene("Empty");
    engine.Frame(kFrame);
    EXPECT_EQ(WordshipsManager::words.size(), 2u);
    EXPECT_FALSE(WordshipsManager::activeWordship);
    auto& next = engine.CreateObject("Камера").AddComponent<WordshipsManager>();
    EXPECT_FALSE(next.FindCharInWords("r"));
    EXPECT_FALSE(next.FindEnableWordships());
    WordshipsManager::DestroyAllWordships();
}
