// Ordinary ships carry the words of the player's chosen list, and only those.
#include <set>

#include "battle_fixture.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "words/chosen_word_list.hpp"
#include "words/player_word_lists.hpp"

TEST_F(BattleTest, ShipsCarryOnlyTheChosenPlayerListsWords) {
    ScratchDir dir;
    // Mixed case, three kinds of separator and a repeated word: four entries that must come out as
    // three lower-case words.
    WriteFileText(dir.path() / "mine.txt", "Comet, orbit;\nnebula comet\n");
    const auto imported =
        player_word_lists::Import(dir.str(), (dir.path() / "mine.txt").string(), "", "", "eng");
    ASSERT_EQ(imported.read.problem, WordFileProblem::None);
    platform::Prefs prefs(dir.str());
    // This takes the address of a local, so the Reset closing the test has to come while prefs is
    // still alive.
    ChosenWordList::UseStore(&prefs);
    ChosenWordList::Choose(imported.id);
    Arg::storage.language = "eng";
    std::set<std::string> seen;
    // Many draws, because the set must collect all three words, while a single word from elsewhere
    // would make it unequal.
    for (int i = 0; i < 40; ++i)
        seen.insert(engine.Instantiate(battle_templates::Wordship(), {0, 3, 0})
                        .GetComponent<Wordship>()
                        ->word);
    EXPECT_EQ(seen, (std::set<std::string>{"comet", "orbit", "nebula"}));
    // In the other language the built-in list is used.
    Arg::storage.language = "rus";
    const std::string word =
        engine.Instantiate(battle_templates::Wordship(), {0, 3, 0}).GetComponent<Wordship>()->word;
    // The list was imported for "eng", so none of its words may turn up here.
    EXPECT_EQ(seen.count(word), 0u);
    ChosenWordList::Reset();
}
