// Every reader of a stored setting against hostile texts: wrong types for each key, null,
// arrays, huge numbers, bad UTF-8, deep nesting. None may throw; each keeps what it can
// use, and a text it cannot use whole is kept aside before anything replaces it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coach/practice_setting.hpp"
#include "coach/typing_stats_json.hpp"
#include "coach/typing_stats_store.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/store_test.hpp"
#include "platform/stored_record.hpp"
#include "state/arg.hpp"
#include "words/chosen_word_list.hpp"
#include "words/player_word_lists.hpp"

namespace {

// Values of every JSON kind that a stored key should not hold, and some it might.
const std::vector<std::string> kValues = {
    "null",
    "\"1\"",
    "\"\"",
    "[]",
    "[1, 2]",
    "{}",
    "{\"a\": 1}",
    "true",
    "false",
    "0",
    "1",
    "-1",
    "1.5",
    "1e400",
    "-1e400",
    "99999999999999999999999",
    "-9223372036854775809",
    "18446744073709551615",
    "\"\xff\xfe\"",
    "\"\xc3\x28\"",
    "\"\\ud800\"",
};

// Texts that are no record of any kind.
std::vector<std::string> Garbage() {
    std::vector<std::string> out = {
        "",  " ", "null",          "[]",         "[{\"version\": 1}]", "\"text\"",          "7",
        "{", "}", "{\"version\":", "\xff\xfe{}", "{\"\xff\": 1}",      "{\"version\": 1,}",
    };
    out.push_back(std::string("{\"version\": 1}") + '\0' + "garbage");
    out.push_back(std::string(100000, '[') + std::string(100000, ']'));
    out.push_back("{\"version\": 1, \"list\": " + std::string(50000, '[') + "\"x\"" +
                  std::string(50000, ']') + "}");
    return out;
}

// `base` with `key` set to `value` (a JSON text), as text.
std::string With(const std::string& base, const std::string& key, const std::string& value) {
    std::string body = base.substr(1, base.size() - 2);
    return "{" + body + (body.empty() ? "" : ", ") + "\"" + key + "\": " + value + "}";
}

struct Reader {
    const char* name;
    const char* key;
    /// A text the reader takes whole, and its keys.
    std::string good;
    std::vector<std::string> keys;
    /// Reads the text under `key` from `prefs`; true when a value was read.
    std::function<bool(platform::Prefs&)> read;
};

template <class T>
std::function<bool(platform::Prefs&)> Through(const platform::RecordFormat<T>& format) {
    return [&format](platform::Prefs& prefs) {
        return platform::StoredRecord(prefs, format).Load().has_value();
    };
}

std::string SomeStatistics() {
    const std::vector<KeyStroke> keys = {{"a", "a", "ant", KeyOutcome::Right, 0},
                                         {"n", "b", "ant", KeyOutcome::Wrong, 0.5}};
    TypingStats stats;
    stats.AddBattle("eng", keys, SummariseTyping(keys, 1), 2);
    return TypingStatsToJson(stats);
}

std::vector<Reader> Readers() {
    return {
        {"chosen list",
         ChosenWordList::kKey,
         "{\"version\": 1, \"list\": \"mine-0a0b0c0d\"}",
         {"version", "list"},
         Through(ChosenWordList::kFormat)},
        {"practice",
         PracticeSetting::kKey,
         "{\"version\": 1, \"weakLetters\": true}",
         {"version", "weakLetters"},
         Through(PracticeSetting::kFormat)},
        {"typing statistics",
         TypingStatsStore::kKey,
         SomeStatistics(),
         {"version", "languages"},
         Through(TypingStatsStore::kFormat)},
        {"save",
         "save",
         "{\"coins\": 5, \"waveRecord\": 2, \"starLevels\": [0, 0, 0], \"sounds\": true, "
         "\"music\": false, \"language\": \"eng\", \"keyboardScaleX\": 0.8, \"haveWordship\": "
         "[true, false, false, false, false, false], \"indexOfMyWordships\": 0, "
         "\"indexOfDictionary\": 2}",
         {"coins", "waveRecord", "starLevels", "sounds", "music", "language", "keyboardScaleX",
          "haveWordship", "indexOfMyWordships", "indexOfDictionary"},
         Through(Arg::kSaveFormat)},
        {"word list file",
         "words",
         "{\"version\": 1, \"name\": \"mine\", \"language\": \"eng\", \"words\": [\"comet\"]}",
         {"version", "name", "language", "words"},
         [](platform::Prefs& prefs) {
             return player_word_lists::ParseList("mine", prefs.GetString("words")).has_value();
         }},
    };
}

class StoredRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    void TearDown() override { platform::Log::SetEcho(true); }
};

}  // namespace

TEST_F(StoredRecordsTest, NoHostileTextMakesAReaderThrow) {
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> texts = Garbage();
        for (const std::string& key : r.keys) {
            for (const std::string& value : kValues) {
                texts.push_back(With(r.good, key, value));  // the key given twice
                texts.push_back(With("{}", key, value));    // the key alone
            }
        }
        platform::Prefs prefs("");
        ASSERT_TRUE(prefs.Set(r.key, r.good));
        EXPECT_TRUE(r.read(prefs)) << "the good text is read";
        for (const std::string& text : texts) {
            ASSERT_TRUE(prefs.Set(r.key, text));
            EXPECT_NO_THROW(r.read(prefs)) << text.substr(0, 200);
        }
    }
}

// An unusable text is kept aside once per reading, with one log line, before the defaults
// replace it; what could be used of it is kept.
TEST_F(StoredRecordsTest, AnUnusableTextIsKeptAsideAndWhatCanBeUsedIsKept) {
    struct Case {
        const char* what;
        const char* key;
        std::string text;
        std::function<void(platform::Prefs&)> check;
    };
    const std::vector<Case> cases = {
        {"a version that is text", ChosenWordList::kKey, "{\"version\": \"1\", \"list\": \"x\"}",
         [](platform::Prefs& p) {
             EXPECT_FALSE(platform::StoredRecord(p, ChosenWordList::kFormat).Load());
         }},
        {"a null version", PracticeSetting::kKey, "{\"version\": null, \"weakLetters\": true}",
         [](platform::Prefs& p) {
             EXPECT_FALSE(platform::StoredRecord(p, PracticeSetting::kFormat).Load());
         }},
        {"a switch that is a number", PracticeSetting::kKey, "{\"version\": 1, \"weakLetters\": 1}",
         [](platform::Prefs& p) {
             EXPECT_FALSE(platform::StoredRecord(p, PracticeSetting::kFormat).Load());
         }},
        {"statistics of the wrong kind", TypingStatsStore::kKey,
         "{\"version\": 1, \"languages\": [\"eng\"]}",
         [](platform::Prefs& p) {
             EXPECT_FALSE(platform::StoredRecord(p, TypingStatsStore::kFormat).Load());
         }},
        {"one bad value in the save", "save", "{\"coins\": 104, \"waveRecord\": \"7\"}",
         [](platform::Prefs& p) {
             const auto read = platform::StoredRecord(p, Arg::kSaveFormat).Load();
             ASSERT_TRUE(read);
             EXPECT_EQ(read->coins, 104);  // the rest of the progress stays
             EXPECT_EQ(read->waveRecord, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Log::Clear();
        ScratchDir dir;
        platform::Prefs prefs(dir.str());
        ASSERT_TRUE(prefs.Set(c.key, c.text));
        c.check(prefs);
        EXPECT_EQ(ReadFileText(OnlyAsideCopy(dir.path() / "prefs", c.key)), c.text);
        EXPECT_EQ(prefs.notices().KeptAsideCount(), 1u);  // the player is told where
        EXPECT_EQ(platform::Log::Lines().size(), 1u);
    }
}
