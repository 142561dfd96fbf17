// The replay format: a replay encodes and decodes to itself, and anything that is not a
// whole replay of this version is refused with a sentence.
#include "state/replay.hpp"

#include <gtest/gtest.h>

namespace {

// A replay with nearly every part filled in, shared by the tests below. Some of them search its
// encoded bytes for the player id and for the letter "о", so changing those values here breaks
// them.
replay::Replay Sample() {
    replay::Replay r;
    r.gameVersion = "0.1.0";
    r.player = "p0a1b2c3";
    r.inputs.seed = 0x0123456789ABCDEFull;
    r.inputs.start.level = 3;
    r.inputs.start.wordshipSpeed = 0.7f;
    r.inputs.start.coinsInLevel = -5;  // signed values keep their sign
    r.inputs.language = "rus";
    r.inputs.builtInList = 2;
    r.inputs.playerListId = "space-0badf00d";
    r.inputs.playerListHash = 42;
    r.inputs.practised = {"к", "ш"};
    using K = replay::Event::Kind;
    // Two letters share step 3, so events of the same step must keep their order. Events other
    // than letters carry an empty text.
    r.events = {{3, K::Letter, "к"},    {3, K::Letter, "о"},    {200, K::Pause, ""},
                {900, K::Continue, ""}, {5000, K::Letter, "к"}, {5001, K::Release, ""}};
    // Filled by position, so a field inserted into the outcome shifts these values.
    // OutcomesTellWhatDiffers counts on waves being 4 and won being false.
    r.outcome = {6000, 4, 1, 30, 200, 12, 3, 215, 340, true, false};
    return r;
}

}  // namespace

TEST(ReplayFormat, EncodesAndDecodesToItself) {
    const replay::Replay r = Sample();
    const std::string bytes = replay::Encode(r);
    replay::Replay back;
    std::string error;
    ASSERT_TRUE(replay::Decode(bytes, back, error)) << error;
    // Equal bytes cannot reveal a field that Encode leaves out, which is why single fields are
    // compared as well.
    EXPECT_EQ(replay::Encode(back), bytes);
    EXPECT_EQ(back.events, r.events);
    EXPECT_EQ(back.outcome, r.outcome);
    EXPECT_EQ(back.inputs.seed, r.inputs.seed);
    EXPECT_EQ(back.inputs.start.coinsInLevel, -5);
    EXPECT_EQ(back.inputs.start.wordshipSpeed, 0.7f);
    EXPECT_EQ(back.inputs.practised, r.inputs.practised);
    EXPECT_EQ(back.inputs.playerListId, r.inputs.playerListId);
    EXPECT_EQ(back.player, r.player);
}

TEST(ReplayFormat, RefusesWhatIsNoWholeReplay) {
    const std::string good = replay::Encode(Sample());
    std::string later = good;
    // Byte 4 holds the format version, and the refusal must quote the number found there.
    later[4] = 3;  // format version 3
    std::string earlier = good;
    earlier[4] = 1;  // before replays named their player
    std::string quotedPlayer = good;
    // One byte replaces one byte, so all lengths still fit and only a check of the id's characters
    // can refuse it.
    quotedPlayer.replace(good.find("p0a1"), 1, "'");
    // Adds a single zero byte as a char; the string literal "\0" would append nothing.
    std::string longer = good + '\0';
    std::string wrongLetter = good;
    // The Cyrillic letter takes two bytes, so two replace it and the size stays the same. The byte
    // 0xFF never occurs in UTF-8.
    wrongLetter.replace(good.find("о"), 2, "\xff\xff");
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"empty", "", "not a Keystrike replay"},
        {"another file", "{\"coins\": 1}", "not a Keystrike replay"},
        {"a later version", later, "format version 3"},
        {"an earlier version", earlier, "format version 1"},
        {"a player id with a quote", quotedPlayer, "damaged"},
        {"bytes after its end", longer, "after its end"},
        {"a letter that is no UTF-8", wrongLetter, "damaged"},
        {"too large", std::string(replay::kMaxBytes + 1, 'K'), "too large"},
    };
    for (const Case& c : cases) {
        replay::Replay r;
        std::string error;
        EXPECT_FALSE(replay::Decode(c.bytes, r, error)) << c.name;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
    // Cut anywhere, it is refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        replay::Replay r;
        std::string error;
        // Runs from the empty text up to one byte short of the whole, so losing even the last byte
        // must be noticed.
        EXPECT_FALSE(replay::Decode(std::string_view(good).substr(0, n), r, error)) << n;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ReplayFormat, OutcomesTellWhatDiffers) {
    replay::Outcome a = Sample().outcome;
    replay::Outcome b = a;
    EXPECT_TRUE(replay::Differences(a, b).empty());
    b.waves = 9;
    b.won = true;
    // Differences come in a fixed order, waves before won, and a bool is written as 0 or 1.
    EXPECT_EQ(replay::Differences(a, b), (std::vector<std::string>{"waves: recorded 4, replayed 9",
                                                                   "won: recorded 0, replayed 1"}));
}

// Five minutes at five keys a second, every letter of the Russian alphabet in turn, with a
// pause now and then: within 4 KB.
TEST(ReplayFormat, AFiveMinuteBattleAtFiveKeysASecondFitsInFourKilobytes) {
    replay::Replay r = Sample();
    r.events.clear();
    const std::string letters = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    std::vector<std::string> alphabet;
    // Every letter here is two bytes in UTF-8, so the 66 bytes are cut into 33 letters.
    for (std::size_t i = 0; i < letters.size(); i += 2) alphabet.push_back(letters.substr(i, 2));
    // 15000 steps at 50 a second; a key every 10 steps makes 1500 events.
    const std::uint64_t steps = 5 * 60 * 50;
    for (std::uint64_t step = 0, i = 0; step < steps; step += 10, ++i)
        r.events.push_back({step, replay::Event::Kind::Letter, alphabet[i % alphabet.size()]});
    r.outcome.steps = steps;
    EXPECT_EQ(r.events.size(), 1500u);
    // 4096 bytes leave about 2.7 for each event, header included. Eight bytes for each step number
    // alone would take 12000, so the encoding has to be compact.
    EXPECT_LE(replay::Encode(r).size(), 4096u);
}
