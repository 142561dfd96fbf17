// The save record's JSON text: exact layout, round trip, and how each unusable field is
// mended without losing the others.
#include "state/save_json.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A record with no field at its default, so that any field dropped or swapped shows.
Arg::save Progress() {
    Arg::save r;
    r.coins = 120;
    r.waveRecord = 4;
    r.starLevels = {1, 2, 3};
    r.sounds = false;
    r.music = false;
    r.language = "eng";
    r.keyboardScaleX = 0.8f;
    r.haveWordship = {true, false, true, true, false, false};
    r.indexOfMyWordships = 3;
    r.indexOfDictionary = 2;
    return r;
}

TEST(SaveJson, DefaultRecordIsExactlyTheTenKeysInOrder) {
    EXPECT_EQ(SaveRecordToJson(Arg::save{}),
              R"({"coins":0,"waveRecord":0,"starLevels":[0,0,0],"sounds":true,"music":true,)"
              R"("language":"rus","keyboardScaleX":1.0,)"
              R"("haveWordship":[true,false,false,false,false,false],)"
              R"("indexOfMyWordships":0,"indexOfDictionary":1})");
}

TEST(SaveJson, RoundTripIsExactForTextAndRecord) {
    const std::string text = SaveRecordToJson(Progress());
    EXPECT_EQ(text,
              R"({"coins":120,"waveRecord":4,"starLevels":[1,2,3],"sounds":false,"music":false,)"
              R"("language":"eng","keyboardScaleX":0.8,)"
              R"("haveWordship":[true,false,true,true,false,false],)"
              R"("indexOfMyWordships":3,"indexOfDictionary":2})");
    const SaveReadResult read = ReadSaveRecord(text);
    ASSERT_EQ(read.outcome, SaveReadResult::Outcome::Record);
    EXPECT_TRUE(read.rejectedKeys.empty());
    EXPECT_EQ(read.record, Progress());
    EXPECT_EQ(SaveRecordToJson(read.record), text);
}

TEST(SaveJson, EveryFloatWidthOfTheSliderSurvivesTheTrip) {
    for (float w = kKeyboardScaleMin; w <= kKeyboardScaleMax; w += 0.0137f) {
        Arg::save r;
        r.keyboardScaleX = w;
        const SaveReadResult read = ReadSaveRecord(SaveRecordToJson(r));
        EXPECT_EQ(read.record.keyboardScaleX, w);
        EXPECT_TRUE(read.rejectedKeys.empty()) << w;
    }
}

TEST(SaveJson, UnwritableValuesStillGiveValidJson) {
    Arg::save r;
    r.language = "ru\xff\xfe";  // not UTF-8: the bad bytes are replaced, the save goes on
    r.keyboardScaleX = std::numeric_limits<float>::quiet_NaN();
    const std::string text = SaveRecordToJson(r);
    const Json doc = Json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << text;
    EXPECT_EQ(doc["language"], "ru\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(doc["keyboardScaleX"], 1.0);
}

struct FieldCase {
    const char* key;
    Json value;                              ///< replaces the key's value in Progress()'s text
    std::function<void(Arg::save&)> expect;  ///< how the read record differs from Progress()
    std::vector<std::string> rejected;
    bool removeKey = false;  ///< instead of replacing the value, leave the key out
};

TEST(SaveJson, EachUnusableFieldIsMendedAndTheRestKept) {
    const std::vector<FieldCase> cases = {
        // Numbers are range-checked, never wrapped.
        {"coins", 99999999999LL, [](Arg::save& r) { r.coins = 0; }, {"coins"}},
        {"coins", 4294967416LL, [](Arg::save& r) { r.coins = 0; }, {"coins"}},  // 2^32 + 120
        {"coins", -5, [](Arg::save& r) { r.coins = 0; }, {"coins"}},
        {"coins", -4294967291LL, [](Arg::save& r) { r.coins = 0; }, {"coins"}},  // -2^32 + 5
        {"coins", 12.5, [](Arg::save& r) { r.coins = 0; }, {"coins"}},
        {"coins", "120", [](Arg::save& r) { r.coins = 0; }, {"coins"}},
        {"coins", 2147483647, [](Arg::save& r) { r.coins = 2147483647; }, {}},
        {"coins", 7.0, [](Arg::save& r) { r.coins = 7; }, {}},
        {"coins", nullptr, [](Arg::save& r) { r.coins = 0; }, {}, /*removeKey=*/true},
        {"waveRecord", nullptr, [](Arg::save& r) { r.waveRecord = 0; }, {"waveRecord"}},
        {"waveRecord", 1e300, [](Arg::save& r) { r.waveRecord = 0; }, {"waveRecord"}},
        // Arrays keep the entries that can be read.
        {"starLevels",
         Json::array({5, 6}),
         [](Arg::save& r) {
             r.starLevels = {5, 6, 0};
         },
         {"starLevels"}},
        {"starLevels",
         Json::array({5, 6, 7, 8}),
         [](Arg::save& r) {
             r.starLevels = {5, 6, 7};
         },
         {"starLevels"}},
        {"starLevels",
         Json::array({5, "x", 7}),
         [](Arg::save& r) {
             r.starLevels = {5, 0, 7};
         },
         {"starLevels"}},
        {"starLevels",
         "1,2,3",
         [](Arg::save& r) {
             r.starLevels = {0, 0, 0};
         },
         {"starLevels"}},
        {"starLevels",
         Json::array({-1, 0, 9}),
         [](Arg::save& r) {
             r.starLevels = {-1, 0, 9};
         },
         {}},
        {"sounds", 0, [](Arg::save& r) { r.sounds = true; }, {"sounds"}},
        {"music", "false", [](Arg::save& r) { r.music = true; }, {"music"}},
        {"language", 7, [](Arg::save& r) { r.language = "rus"; }, {"language"}},
        {"language", "fra", [](Arg::save& r) { r.language = "fra"; }, {}},  // shows English
        // A width in the slider's range stays; one above 0 outside it goes to the nearest
        // end; a width of no keyboard at all, as the float the game uses, takes 1.
        {"keyboardScaleX", 0.3, [](Arg::save& r) { r.keyboardScaleX = 0.6f; }, {"keyboardScaleX"}},
        {"keyboardScaleX",
         1e-50,
         [](Arg::save& r) { r.keyboardScaleX = 1.0f; },
         {"keyboardScaleX"}},
        {"keyboardScaleX",
         1e-40,
         [](Arg::save& r) { r.keyboardScaleX = 0.6f; },
         {"keyboardScaleX"}},
        {"keyboardScaleX", 1.5, [](Arg::save& r) { r.keyboardScaleX = 1.0f; }, {"keyboardScaleX"}},
        {"keyboardScaleX",
         1e300,
         [](Arg::save& r) { r.keyboardScaleX = 1.0f; },
         {"keyboardScaleX"}},
        {"keyboardScaleX", -3, [](Arg::save& r) { r.keyboardScaleX = 1.0f; }, {"keyboardScaleX"}},
        {"keyboardScaleX", 0, [](Arg::save& r) { r.keyboardScaleX = 1.0f; }, {"keyboardScaleX"}},
        {"keyboardScaleX",
         "wide",
         [](Arg::save& r) { r.keyboardScaleX = 1.0f; },
         {"keyboardScaleX"}},
        {"keyboardScaleX", 0.6, [](Arg::save& r) { r.keyboardScaleX = 0.6f; }, {}},
        {"keyboardScaleX", 1, [](Arg::save& r) { r.keyboardScaleX = 1.0f; }, {}},
        // Owned looks: short arrays keep what they say and the rest take their defaults;
        // any combination of owned looks is the player's own.
        {"haveWordship",
         Json::array({true, false, true, true}),
         [](Arg::save& r) { r.haveWordship = {true, false, true, true, false, false}; },
         {"haveWordship"}},
        {"haveWordship",
         Json::array({false, false, true, true, false, false}),
         [](Arg::save& r) { r.haveWordship = {false, false, true, true, false, false}; },
         {}},
        {"haveWordship",
         Json::array({true, false, true, true, false, false, true}),
         [](Arg::save&) {},
         {"haveWordship"}},
        {"haveWordship",
         Json::object(),
         [](Arg::save& r) { r.haveWordship = Arg::save{}.haveWordship; },
         {"haveWordship"}},
        {"indexOfMyWordships",
         6,
         [](Arg::save& r) { r.indexOfMyWordships = 0; },
         {"indexOfMyWordships"}},
        {"indexOfMyWordships", 1, [](Arg::save& r) { r.indexOfMyWordships = 1; }, {}},
        {"indexOfMyWordships", 2, [](Arg::save& r) { r.indexOfMyWordships = 2; }, {}},
        {"indexOfDictionary",
         4,
         [](Arg::save& r) { r.indexOfDictionary = 1; },
         {"indexOfDictionary"}},
        {"indexOfDictionary",
         -1,
         [](Arg::save& r) { r.indexOfDictionary = 1; },
         {"indexOfDictionary"}},
        {"indexOfDictionary",
         4294967296LL,
         [](Arg::save& r) { r.indexOfDictionary = 1; },
         {"indexOfDictionary"}},
        {"indexOfDictionary", 0, [](Arg::save& r) { r.indexOfDictionary = 0; }, {}},
        // Keys that are not ours are ignored.
        {"version", 2, [](Arg::save&) {}, {}},
    };
    for (const FieldCase& c : cases) {
        Json doc = Json::parse(SaveRecordToJson(Progress()));
        if (c.removeKey) {
            doc.erase(c.key);
        } else {
            doc[c.key] = c.value;
        }
        const std::string text = doc.dump();
        SCOPED_TRACE(text);
        Arg::save expected = Progress();
        c.expect(expected);
        const SaveReadResult read = ReadSaveRecord(text);
        ASSERT_EQ(read.outcome, SaveReadResult::Outcome::Record);
        EXPECT_EQ(read.record, expected);
        EXPECT_EQ(read.rejectedKeys, c.rejected);
    }
}

TEST(SaveJson, TextsThatAreNoRecord) {
    const std::string valid = SaveRecordToJson(Progress());
    struct Case {
        std::string text;
        SaveReadResult::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"", SaveReadResult::Outcome::Empty},
        {"not json", SaveReadResult::Outcome::Unreadable},
        {valid.substr(0, valid.size() / 2), SaveReadResult::Outcome::Unreadable},  // cut short
        {std::string(40, '\0'), SaveReadResult::Outcome::Unreadable},
        {"  \n", SaveReadResult::Outcome::Unreadable},
        {valid + "}", SaveReadResult::Outcome::Unreadable},
        {valid + "{\"coins\":1}", SaveReadResult::Outcome::Unreadable},
        // The parser alone would stop at the zero byte and take the first object.
        {valid + std::string(1, '\0') + "{\"coins\":1}", SaveReadResult::Outcome::Unreadable},
        {"[1,2,3]", SaveReadResult::Outcome::NotAnObject},
        {"\"save\"", SaveReadResult::Outcome::NotAnObject},
        {"null", SaveReadResult::Outcome::NotAnObject},
        // Padding after the object is no part of it.
        {valid + std::string(16, '\0'), SaveReadResult::Outcome::Record},
        {valid + "\n", SaveReadResult::Outcome::Record},
        {"{}", SaveReadResult::Outcome::Record},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const SaveReadResult read = ReadSaveRecord(c.text);
        EXPECT_EQ(read.outcome, c.outcome);
        if (read.outcome == SaveReadResult::Outcome::Record && c.text != "{}") {
            EXPECT_EQ(read.record, Progress());
        } else {
            EXPECT_EQ(read.record, Arg::save{});
        }
    }
}

// Texts the JSON parser alone refuses whole: one number too large for a double, one byte
// that is not UTF-8. Each costs its own value only.
TEST(SaveJson, OverflowingNumbersAndBadBytesCostTheirValueOnly) {
    const std::string valid = SaveRecordToJson(Progress());
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::function<void(Arg::save&)> expect;
        std::vector<std::string> rejected;
    };
    const std::vector<Case> cases = {
        {with("\"coins\":120", "\"coins\":1e400"), [](Arg::save& r) { r.coins = 0; }, {"coins"}},
        {with("\"coins\":120", "\"coins\":-1E+400"), [](Arg::save& r) { r.coins = 0; }, {"coins"}},
        {with("\"keyboardScaleX\":0.8", "\"keyboardScaleX\":1e400"),
         [](Arg::save& r) { r.keyboardScaleX = 1; },
         {"keyboardScaleX"}},
        {with("\"starLevels\":[1,2,3]", "\"starLevels\":[1,1e999,3]"),
         [](Arg::save& r) {
             r.starLevels = {1, 0, 3};
         },
         {"starLevels"}},
        {with("\"language\":\"eng\"", "\"language\":\"en\xff\""),
         [](Arg::save& r) { r.language = "rus"; },
         {"language"}},
        {with("\"language\":\"eng\"", "\"language\":\"\xc3\x28\""),  // a cut sequence
         [](Arg::save& r) { r.language = "rus"; },
         {"language"}},
        // Inside a string nothing is a number, and valid UTF-8 stays as it is.
        {with("\"language\":\"eng\"", "\"language\":\"1e400 \xd1\x80\""),
         [](Arg::save& r) { r.language = "1e400 \xd1\x80"; },
         {}},
        // A key with a bad byte is a key of nobody's: ignored.
        {with("\"coins\":120", "\"coins\":120,\"c\xfe\":1"), [](Arg::save&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Arg::save expected = Progress();
        c.expect(expected);
        const SaveReadResult read = ReadSaveRecord(c.text);
        ASSERT_EQ(read.outcome, SaveReadResult::Outcome::Record);
        EXPECT_EQ(read.record, expected);
        EXPECT_EQ(read.rejectedKeys, c.rejected);
    }
}

// The game writes the ten keys and no other: a text without one of them, or with one of
// its own, was changed by something else, and the value it meant to hold was not read.
TEST(SaveJson, AMissingOrStrangeKeyIsNamedAndTheValuesReadStay) {
    const std::string valid = SaveRecordToJson(Progress());
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        std::string text;
        std::vector<std::string> missing, unknown;
        std::function<void(Arg::save&)> expect;
    };
    const std::vector<Case> cases = {
        {with("\"coins\"", "\"Coins\""), {"coins"}, {"Coins"}, [](Arg::save& r) { r.coins = 0; }},
        {with("\"coins\"", "\"co\xFFns\""),
         {"coins"},
         {"co\xEF\xBF\xBDns"},
         [](Arg::save& r) { r.coins = 0; }},
        {with("\"music\":false,", ""), {"music"}, {}, [](Arg::save& r) { r.music = true; }},
        {with("\"coins\":120", "\"coins\":120,\"version\":2"), {}, {"version"}, [](Arg::save&) {}},
        {"{}",
         {"coins", "waveRecord", "starLevels", "sounds", "music", "language", "keyboardScaleX",
          "haveWordship", "indexOfMyWordships", "indexOfDictionary"},
         {},
         [](Arg::save& r) { r = Arg::save{}; }},
        {valid, {}, {}, [](Arg::save&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Arg::save expected = Progress();
        c.expect(expected);
        const SaveReadResult read = ReadSaveRecord(c.text);
        ASSERT_EQ(read.outcome, SaveReadResult::Outcome::Record);
        EXPECT_EQ(read.record, expected);
        EXPECT_EQ(read.missingKeys, c.missing);
        EXPECT_EQ(read.unknownKeys, c.unknown);
        EXPECT_TRUE(read.rejectedKeys.empty());
        EXPECT_EQ(read.Mended(), !c.missing.empty() || !c.unknown.empty());
    }
}

}  // namespace
