// Ships come into play only once their words can be read whole: out of sight and no target
// before, and never lifted out again by a hit; no two ships carry the same word while the
// list has others.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/char_wordship.hpp"
#include "battle/ship_word_draw.hpp"
#include "battle/word_plate.hpp"
#include "battle_fixture.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "words/word_storage.hpp"

using namespace platform;

using FieldEntryTest = BattleTest;

TEST_F(FieldEntryTest, AShipWhoseWordIsNotWhollyInTheFieldCannotBeTargeted) {
    struct Case {
        const char* name;
        float x, above;  // where its word's plate is: across, and over the field's top
        bool inPlay;
    };
    GameObject& camera = engine.CreateObject("Камера");
    auto& registry = camera.AddComponent<WordshipsManager>();
    for (const Case& c : {Case{"inside", 0, -0.5f, true}, Case{"on the top edge", 0, 0, true},
                          Case{"a little above", 0, 0.05f, false},
                          Case{"past the left edge", battle_field::kLeft, -1, false},
                          Case{"past the right edge", battle_field::kRight, -1, false}}) {
        SCOPED_TRACE(c.name);
        Wordship& ship = Ship("rocket", {c.x, 0, 0});
        battle_field::EnterFromTop(ship, c.above);
        EXPECT_EQ(registry.FindCharInWords("r"), c.inPlay);
        // Out of play it is out of sight: no picture, no word, no plate.
        const float seen = c.inPlay ? 1.0f : 0.0f;
        EXPECT_EQ(ship.gameObject().GetComponent<SpriteRenderer>()->color.a, seen);
        EXPECT_EQ(ship.wordText->color.a, seen);
        engine.Frame(kFrame);
        EXPECT_EQ(ship.plate->gameObject().GetComponent<Image>()->color.a > 0, c.inPlay);
        WordshipsManager::ReleaseTarget();
        WordshipsManager::DestroyAllWordships();
        engine.Frame(kFrame);
    }
}

TEST_F(FieldEntryTest, AShipComesIntoPlayAsItsWordEntersAndStaysIn) {
    GameObject& camera = engine.CreateObject("Камера");
    auto& registry = camera.AddComponent<WordshipsManager>();
    Arg::battle.wordshipSpeed = 1;
    Wordship& ship = Ship("rocket", {0, 0, 0});
    battle_field::EnterFromTop(ship, 0.3f);
    Run(0.2);
    EXPECT_FALSE(registry.FindCharInWords("r"));
    Run(0.12);  // 0.32 units down: the plate's top is in
    ASSERT_TRUE(registry.FindCharInWords("r"));
    // The word is whole at once, the picture fades in.
    EXPECT_EQ(ship.wordText->color.a, 1);
    const SpriteRenderer& picture = *ship.gameObject().GetComponent<SpriteRenderer>();
    EXPECT_LT(picture.color.a, 0.5f);
    Run(0.3);
    EXPECT_EQ(picture.color.a, 1);
    // Hits in a row throw it back, never above the field's top.
    for (const char* letter : {"r", "o", "c"}) {
        ASSERT_TRUE(ship.TakeDamage(letter));
        for (int i = 0; i < 5; ++i) {
            engine.Frame(kFrame);
            EXPECT_LE(ship.PlateBox().top, battle_field::kTop + 1e-4f);
        }
    }
    EXPECT_TRUE(ship.InPlay());
}

TEST_F(FieldEntryTest, NoTwoShipsCarryTheSameWordWhileTheListHasOthers) {
    Arg::storage.language = "eng";
    Arg::storage.indexOfDictionary = 0;  // the letter list
    const std::vector<std::string>& letters = WordStorage::ReturnDictionary(0);
    ASSERT_GT(letters.size(), 5u);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < letters.size(); ++i)
        words.push_back(engine.Instantiate(battle_templates::CharWordship(), {0, 3, 0})
                            .GetComponent<Wordship>()
                            ->word);
    std::sort(words.begin(), words.end());
    std::vector<std::string> all = letters;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(words, all) << "each letter once";
    // The list has nothing else to offer: a letter again, from the list.
    const std::string again = engine.Instantiate(battle_templates::CharWordship(), {0, 3, 0})
                                  .GetComponent<Wordship>()
                                  ->word;
    EXPECT_NE(std::find(letters.begin(), letters.end(), again), letters.end());

    // The draw itself, uniform and weighted: a taken word is never given while one is free.
    platform::Random random(5);
    const std::vector<std::string> list{"cup", "cube", "comet", "dust"};
    for (const std::vector<std::string>& weak : {std::vector<std::string>{}, {"u"}})
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(list[DrawShipWord(random, list, weak, {"cup", "cube", "dust"})], "comet");
            EXPECT_NE(list[DrawShipWord(random, list, weak, {"dust"})], "dust");
        }
    EXPECT_LT(DrawShipWord(random, list, {}, {"cup", "cube", "comet", "dust"}), list.size());
}
