// The command line: good values are read exactly, every bad one is refused with one
// sentence that names the option, and exit code 2.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/under_node.hpp"

namespace {

// Feeds argument lists to ParseOptions through one helper, which gathers the exit code, the filled
// options and both output streams for the tests to check. An accepted list must leave the exit
// code empty and its values in the options; a refused one must give 2 and, where the text is
// checked, a complaint followed by the help hint. Each call starts from fresh options, so no case
// depends on another. Where text has to be found in the output, the check is skipped under Node.
struct Parsed {
    // Empty means the arguments were accepted and the program may go on; 0 after --help or
    // --version and 2 after a usage error mean it should end.
    std::optional<int> exitCode;
    AppOptions options;
    std::string err;
    std::string out;
};

const std::string kTryHelp = "Try 'keystrike --help' for more information.\n";

// The argv pointers point into the strings of args, so the program name is inserted first and args
// is not changed afterwards. Both captures are taken back before returning, because GoogleTest
// allows only one capture per stream at a time.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "keystrike");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    p.exitCode = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

TEST(CommandLine, GoodValuesAreReadExactly) {
    // The seed is the largest 64-bit value, 2^64 - 1. Reading it through a double would round it,
    // as a double holds only 53 bits exactly.
    const Parsed p = Parse({"--size", "720x1280", "--seed", "18446744073709551615", "--seconds",
                            "2.5", "--level", "3", "--cps", "0.1", "--accuracy", "1", "--at", "0",
                            "--data-dir", "d", "--report", "r.json"});
    ASSERT_FALSE(p.exitCode) << p.err;
    EXPECT_EQ(p.options.width, 720);
    EXPECT_EQ(p.options.height, 1280);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
    EXPECT_EQ(p.options.level, 3);
    EXPECT_DOUBLE_EQ(p.options.cps, 0.1);
    EXPECT_DOUBLE_EQ(p.options.accuracy, 1);
    EXPECT_EQ(p.options.dataDir, "d");
    EXPECT_EQ(p.options.reportPath, "r.json");
    // The slash at the end of the server address is dropped, while the scheme, host and port stay
    // as given.
    EXPECT_EQ(Parse({"--server", "https://boards.example.org:8443/"}).options.server,
              "https://boards.example.org:8443");
    EXPECT_TRUE(p.err.empty());

    const Parsed zero = Parse({"--seed", "0"});
    ASSERT_FALSE(zero.exitCode);
    EXPECT_TRUE(zero.options.seedGiven);  // 0 is a seed like any other
    EXPECT_EQ(zero.options.seed, 0u);
    // Without --seed the flag stays false, so seedGiven and not the number tells a chosen 0 from
    // no choice.
    EXPECT_FALSE(Parse({}).options.seedGiven);
}

TEST(CommandLine, NamedChoicesBecomeTheirValues) {
    // These defaults equal the "stop" and "auto" rows below, so only the other rows prove that the
    // name given is really read.
    EXPECT_EQ(Parse({}).options.afterGameOver, AfterGameOver::Stop);
    EXPECT_EQ(Parse({}).options.renderer, RendererOption::Auto);
    const std::pair<const char*, AfterGameOver> endings[] = {{"restart", AfterGameOver::Restart},
                                                             {"menu", AfterGameOver::Menu},
                                                             {"stats", AfterGameOver::Stats},
                                                             {"stop", AfterGameOver::Stop}};
    for (const auto& [name, value] : endings) {
        const Parsed p = Parse({"--after-game-over", name});
        ASSERT_FALSE(p.exitCode) << p.err;
        EXPECT_EQ(p.options.afterGameOver, value) << name;
    }
    const std::pair<const char*, RendererOption> renderers[] = {
        {"auto", RendererOption::Auto},
        {"gpu", RendererOption::Gpu},
        {"software", RendererOption::Software}};
    for (const auto& [name, value] : renderers) {
        const Parsed p = Parse({"--renderer", name});
        ASSERT_FALSE(p.exitCode) << p.err;
        EXPECT_EQ(p.options.renderer, value) << name;
    }
}

TEST(CommandLine, BadValuesAreRefusedWithOneSentenceNamingTheOption) {
    // Many rows sit just past a limit or are forms the C conversion functions would let through.
    // 18446744073709551616 is 2^64, one more than the largest seed; 1e400 overflows a double; port
    // 65536 is one above the highest. strtod would take " 5" and "0x10", and strtoull would wrap
    // "-1" round to a huge seed.
    const std::vector<std::vector<std::string>> refused = {
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "0"},
        {"--seconds", "-1"},
        {"--seconds", "1e400"},
        {"--seconds", "2000000"},
        {"--seconds", "5s"},
        {"--seconds", " 5"},
        {"--seconds", "0x10"},
        {"--accuracy", "nan"},
        {"--accuracy", "1.01"},
        {"--accuracy", "-0.1"},
        {"--cps", "0"},
        {"--cps", "101"},
        {"--at", "-1"},
        {"--at", "nan"},
        {"--size", "540x960junk"},
        {"--size", "540x"},
        {"--size", "x960"},
        {"--size", "540*960"},
        {"--size", "+540x960"},
        {"--size", "540x-960"},
        {"--size", "100x960"},
        {"--size", "540x99999"},
        {"--size", "540.5x960"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "99999999999999999999"},
        {"--seed", "+5"},
        {"--seed", "0x10"},
        {"--seed", "1e3"},
        {"--seed", ""},
        {"--level", "0"},
        {"--level", "99"},
        {"--level", "1.5"},
        {"--level", "two"},
        {"--data-dir", ""},
        {"--report", ""},
        {"--screenshot", ""},
        {"--after-game-over", "again"},
        {"--server", "boards.example.org"},
        {"--server", "ftp://boards.example.org"},
        {"--server", "http://"},
        {"--server", "https://:8080"},
        {"--server", "http://host:0"},
        {"--server", "http://host:65536"},
        {"--server", "http://a b"},
        {"--server", "http://user@host"},
        {"--server", "http://host/?q=1"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + testing::PrintToString(args[1]));
        const Parsed p = Parse(args);
        // Stops the test before the next line reads an empty optional.
        ASSERT_TRUE(p.exitCode);
        EXPECT_EQ(*p.exitCode, 2);
        if (kUnderNode) continue;  // GoogleTest does not capture stderr there
        EXPECT_NE(p.err.find(args[0]), std::string::npos) << p.err;
        // One sentence on one line, short enough to read (no 309-digit ranges), then the line
        // that says where help is.
        const std::size_t end = p.err.find('\n');
        // Everything after the first newline must be the hint and nothing else, which keeps the
        // complaint to one line. With no newline at all, end is npos and the length check below
        // fails.
        EXPECT_EQ(p.err.substr(end + 1), kTryHelp) << p.err;
        EXPECT_LT(end, 200u) << p.err;
    }
}

TEST(CommandLine, FlagsTakeNoValue) {
    // The value is refused whatever it says: "=0" does not switch a flag off, and "=true" does not
    // switch it on.
    for (const char* given :
         {"--headless=yes", "--fullscreen=3", "--autoplay=true", "--endless=1", "--type-ahead=0"}) {
        SCOPED_TRACE(given);
        const Parsed p = Parse({given, "--seconds", "1"});
        EXPECT_EQ(p.exitCode, 2);
    }
    const Parsed plain = Parse({"--headless", "--fullscreen"});
    ASSERT_FALSE(plain.exitCode) << plain.err;
    EXPECT_TRUE(plain.options.headless);
    EXPECT_TRUE(plain.options.fullscreen);
}

TEST(CommandLine, ARefusedValueIsEchoedEscapedAndCut) {
    SKIP_UNDER_NODE("stderr is not captured");
    // Printed raw, these bytes would clear the terminal, return to the start of the line and ring
    // the bell. The message must show them as text such as \x1B instead.
    const Parsed control = Parse({"--seconds", "a\x1b[2Jb\r\x07"});
    EXPECT_EQ(control.exitCode, 2);
    EXPECT_NE(control.err.find("\"a\\x1B[2Jb\\x0D\\x07\""), std::string::npos) << control.err;
    EXPECT_EQ(control.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(control.err.find('\r'), std::string::npos);
    // U+202E makes a terminal show the following text from right to left. It is echoed by its code
    // point, not as its three UTF-8 bytes.
    const Parsed rightToLeft = Parse({"--renderer", "gpu\u202e"});
    EXPECT_NE(rightToLeft.err.find("gpu\\u{202E}"), std::string::npos) << rightToLeft.err;
    const Parsed huge = Parse({"--after-game-over", std::string(5000, 'x')});
    EXPECT_EQ(huge.exitCode, 2);
    EXPECT_LT(huge.err.size(), 300u) << huge.err;
    // This finds a cut after 60 characters but would also match a later one; the size limit above
    // is what bounds the echo.
    EXPECT_NE(huge.err.find(std::string(60, 'x') + "...\""), std::string::npos) << huge.err;
}

TEST(CommandLine, AListNameWithAnInvisibleCharacterIsRefused) {
    for (const char* name : {"ab\u202Ecd", "ab\u200Bcd", "\u200Fabc", "ab\u2066cd", "\uFEFFabc",
                             "ab\u00ADcd", "ab\u061Ccd", "a\x1b[2Jb", "ab\xC2\x85"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        // --name is refused without --import-words, so both are given here and only the name
        // itself can cause the 2.
        EXPECT_EQ(Parse({"--import-words", "f.txt", "--name", name}).exitCode, 2);
    }
    // Letters outside ASCII and ordinary spaces are still welcome in a name.
    const Parsed russian = Parse({"--import-words", "f.txt", "--name", "Птицы и звери"});
    ASSERT_FALSE(russian.exitCode) << russian.err;
    EXPECT_EQ(russian.options.listName, "Птицы и звери");
}

TEST(CommandLine, UsageErrorsExitWithTwoAndHelpWithZero) {
    EXPECT_EQ(Parse({"--no-such-option"}).exitCode, 2);
    EXPECT_EQ(Parse({"--seconds"}).exitCode, 2);  // value missing
    // Each of these two options is valid alone; it is the pair that is refused.
    EXPECT_EQ(Parse({"--level", "2", "--endless"}).exitCode, 2);
    EXPECT_EQ(Parse({"--help"}).exitCode, 0);
    EXPECT_EQ(Parse({"--version"}).exitCode, 0);
}

TEST(CommandLine, VersionNamesTheCopyrightAndTheLicence) {
    SKIP_UNDER_NODE("stdout is not captured");
    const Parsed p = Parse({"--version"});
    EXPECT_EQ(p.exitCode, 0);
    const std::string& out = p.out;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(out.rfind(std::string("keystrike ") + KEYSTRIKE_VERSION + "\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nCopyright (c) 2027 The Keystrike developers\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nLicense: MIT"), std::string::npos) << out;
}

TEST(CommandLine, EveryUsageErrorIsPrefixedAndSaysWhereHelpIs) {
    SKIP_UNDER_NODE("stderr is not captured");
    // The rows cover different causes: an unknown option, a stray word, a missing value, a
    // clashing pair, an option without its partner, a flag given a value and a bad number. The
    // last puts control bytes in the arguments themselves.
    const std::vector<std::vector<std::string>> errors = {
        {"--no-such-option"}, {"stray"},          {"--seconds"},  {"--level", "2", "--endless"},
        {"--name", "x"},      {"--headless=yes"}, {"--fps", "x"}, {"--no\x1b[2J", "\x07"},
    };
    for (const auto& args : errors) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Parsed p = Parse(args);
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_EQ(p.err.rfind("keystrike: ", 0), 0u) << p.err;
        // The sizes are unsigned: for a shorter message the subtraction below would wrap round and
        // substr would throw.
        ASSERT_GE(p.err.size(), kTryHelp.size());
        EXPECT_EQ(p.err.substr(p.err.size() - kTryHelp.size()), kTryHelp) << p.err;
        // Two newlines mean one line for the error and one for the hint, even when the argument
        // echoed holds control bytes.
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 2) << p.err;
        EXPECT_EQ(p.err.find('\x1b'), std::string::npos) << p.err;
        EXPECT_EQ(p.err.find('\x07'), std::string::npos) << p.err;
    }
}

}  // namespace
