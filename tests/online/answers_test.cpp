// What the game reads from the online service's answers and keeps in its own files.
#include "online/answers.hpp"

#include <gtest/gtest.h>

#include "online/account.hpp"
#include "online/outbox.hpp"
#include "online/server_address.hpp"
#include "platform/base64.hpp"

namespace {

// Feeds literal texts to the readers of online answers and stored records, and checks that each
// gives a whole value or none. Results are asserted before they are dereferenced, because a
// refusal is an empty result. This id stands wherever a well-formed one is needed. The tests share
// nothing else and can run in any order.
const std::string kId = "0123456789abcdef0123456789abcdef";

TEST(OnlineAnswers, ABoardPageIsReadWholeOrNotAtAll) {
    const auto page = online::ParseBoard(
        R"({"board":"endless-rus-1","window":"daily","entries":[)"
        R"({"rank":1,"name":"Alice","wave":9,"at":"2027-01-02T03:04:05Z"},)"
        R"({"rank":1,"name":"Bob","wave":9,"at":"2027-01-02T04:00:00Z","me":true}],)"
        R"("me":{"rank":1,"name":"Bob","wave":9,"at":"2027-01-02T04:00:00Z"},"resets_at":"2027-01-03T00:00:00Z"})");
    ASSERT_TRUE(page);
    // Asserted, because the next lines index both rows.
    ASSERT_EQ(page->entries.size(), 2u);
    // The first row has no "me" key, and a missing flag reads as false.
    EXPECT_FALSE(page->entries[0].me);
    EXPECT_TRUE(page->entries[1].me);
    ASSERT_TRUE(page->me);
    EXPECT_EQ(page->me->name, "Bob");
    // 20821 days after 1970-01-01, times 86400 seconds.
    EXPECT_EQ(page->resetsAt, 1798934400);  // 2027-01-03T00:00:00Z

    // A row the screen could not show as it is makes the page no answer.
    for (const char* bad : {
             R"({"entries":[{"rank":1,"name":"<b>x</b>","wave":3}]})",
             R"({"entries":[{"rank":0,"name":"Al","wave":3}]})",
             R"({"entries":[{"rank":1,"name":"Al","wave":-1}]})",
             R"({"entries":[{"rank":1,"name":"","wave":3}]})",
             R"({"entries":[{"rank":1,"name":"Al","wave":"3"}]})",
             R"({"entries":{}})",
             R"({"entries":[],"resets_at":"tomorrow"})",
             R"([])",
             "",
         }) {
        SCOPED_TRACE(bad);
        // The cases cover the row (markup or nothing as a name, rank 0, wave -1, a quoted wave),
        // the page around it and the document itself.
        EXPECT_FALSE(online::ParseBoard(bad));
    }
}

TEST(OnlineAnswers, SignUpsAndRunsNeedTheirIdsAndAReasonIsMadePrintable) {
    const std::string token(64, 'a');
    EXPECT_TRUE(online::ParseSignUp(R"({"player_id":")" + kId + R"(","token":")" + token + "\"}"));
    // The id is the accepted one from above, so the token alone causes the refusal.
    EXPECT_FALSE(online::ParseSignUp(R"({"player_id":")" + kId + R"(","token":"short"})"));
    EXPECT_FALSE(online::ParseSignUp(R"({"player_id":"ID","token":")" + token + "\"}"));

    const auto rejected = online::ParseRun(R"({"run_id":")" + kId +
                                           R"(","status":"rejected","reason":"hits\u001b[2J"})");
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->status, online::RunAnswer::Status::Rejected);
    EXPECT_EQ(rejected->reason.find('\x1b'), std::string::npos) << rejected->reason;
    EXPECT_FALSE(online::ParseRun(R"({"run_id":")" + kId + R"(","status":"lost"})"));
    EXPECT_EQ(online::RefusalOf(409, R"({"error":"duplicate","message":"Submitted before."})"),
              "Submitted before.");
    // The body is not JSON and has no message to show, so the status number stands in.
    EXPECT_EQ(online::RefusalOf(502, "<html>"), "refused (502)");
}

TEST(OnlineAnswers, Base64HasOneSpelling) {
    // Lengths 1, 2 and 3 need two, one and no padding signs. The last value passes its length
    // because it starts with a zero byte.
    for (const std::string& bytes :
         std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)})
        EXPECT_EQ(platform::Base64Decode(platform::Base64Encode(bytes)), bytes);
    EXPECT_EQ(platform::Base64Encode("ab"), "YWI=");
    for (const char* bad : {"YWI", "YW=I", "YWJ=", "Y===", "YWI=YWI=", "YW I"})
        EXPECT_FALSE(platform::Base64Decode(bad)) << bad;
}

TEST(OnlineFiles, AnAccountOrAnEntryIsWholeOrNothing) {
    const online::Account a{"http://127.0.0.1:8080", kId, std::string(64, 'f')};
    const auto back = online::ParseAccount(online::EncodeAccount(a));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->token, a.token);
    EXPECT_FALSE(
        online::ParseAccount(R"({"server":"x","player_id":")" + kId + R"(","token":"ff"})"));
    // An entry with a replay that does not decode is no entry.
    EXPECT_FALSE(online::ParseEntry(
        R"({"key":")" + kId +
        R"(","board":"endless-rus-1","wave":3,"practice":false,"replay":"S1NSUA=="})"));
    EXPECT_FALSE(online::ParseEntry(
        R"({"key":"k","board":"endless-rus-1","wave":3,"practice":false,"replay":""})"));
}

TEST(OnlineFiles, EachAddressHasAFolderOfItsOwn) {
    // An empty name would mean the parent folder itself, so the empty address gets a fixed one.
    EXPECT_EQ(online::FolderNameOf(""), "this-origin");
    EXPECT_EQ(online::FolderNameOf("boards.example.org"), "boards.example.org");
    // These differ only in "/" against "_", so replacing the slash with an underscore would make
    // them equal.
    const std::string a = online::FolderNameOf("http://a:1/x");
    const std::string b = online::FolderNameOf("http://a:1_x");
    EXPECT_NE(a, b);  // the same letters kept, told apart by the hash
    for (const std::string& name : {a, b})
        EXPECT_EQ(name.find_first_of("/:\\"), std::string::npos) << name;
}

}  // namespace
