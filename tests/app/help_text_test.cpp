// What the command line says about itself: a clean --help under the program's own name, a
// version with its copyright and licence, and a manual page made from the same option table
// that man renders without a warning.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/under_node.hpp"

namespace {

// What ParseOptions prints on stdout for `args`, with its exit code.
std::pair<std::optional<int>, std::string> Print(std::vector<std::string> args) {
    args.insert(args.begin(), "./build/somewhere/keystrike");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    AppOptions o;
    testing::internal::CaptureStdout();
    const auto code = ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
    return {code, testing::internal::GetCapturedStdout()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The long name of each option entry: help lines "  -h, --help ..." or "  --size WxH ...",
// manual page lines "\fB\-h, \-\-help\fR ...".
std::vector<std::string> EntryNames(const std::string& text, bool manual) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        std::string head;
        if (manual) {
            if (line.rfind("\\fB", 0) != 0) continue;
            for (char c : line.substr(3, line.find("\\fR") - 3))
                if (c != '\\') head += c;
        } else {
            if (line.rfind("  -", 0) != 0) continue;
            head = line;
        }
        std::istringstream words(head);
        for (std::string word; words >> word;) {
            if (word.rfind("--", 0) != 0) continue;
            if (word.back() == ',') word.pop_back();
            names.push_back(word);
            break;
        }
    }
    return names;
}

TEST(HelpText, HelpIsCleanAndNamesTheProgramNotItsPath) {
    SKIP_UNDER_NODE("stdout is not captured");
    const auto [code, help] = Print({"--help"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(help.rfind("Usage: keystrike [OPTION]...\n", 0), 0u) << help;
    EXPECT_EQ(help.find("build/somewhere"), std::string::npos);
    for (const char* cli11 : {"Excludes", "Needs", "REQUIRED", "TEXT"})
        EXPECT_EQ(help.find(cli11), std::string::npos) << cli11 << "\n" << help;
    for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 80u) << line;
    // What an option cannot go with or needs is said in words, on its own entry.
    EXPECT_NE(help.find("not with --endless"), std::string::npos) << help;
    EXPECT_NE(help.find("only with --import-words"), std::string::npos) << help;
    // The manual page's option is for the build, not for players.
    EXPECT_EQ(help.find("--man-page"), std::string::npos);
}

TEST(HelpText, VersionCarriesTheCopyrightAndTheLicence) {
    SKIP_UNDER_NODE("stdout is not captured");
    const auto [code, version] = Print({"--version"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(version, std::string("keystrike ") + KEYSTRIKE_VERSION +
                           "\nCopyright (c) 2027 The Keystrike developers\nLicense: MIT\n");
}

TEST(HelpText, TheManualPageHasEveryOptionOfTheHelpAndManRendersItWithoutWarnings) {
    SKIP_UNDER_NODE("stdout is not captured, and there is no man to run");
    const auto [helpCode, help] = Print({"--help"});
    const auto [code, page] = Print({"--man-page"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(page.rfind(".TH KEYSTRIKE 6 ", 0), 0u) << page;
    const std::vector<std::string> inHelp = EntryNames(help, false);
    const std::vector<std::string> inPage = EntryNames(page, true);
    EXPECT_GT(inHelp.size(), 20u);
    EXPECT_EQ(inPage, inHelp);

    if (std::system("command -v man >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "man-db is not installed";
    ScratchDir dir;
    WriteFileText(dir.path() / "keystrike.6", page);
    const std::string command =
        "MANWIDTH=80 man -l --warnings=all " + (dir.path() / "keystrike.6").string() + " 2>&1";
    std::FILE* man = ::popen(command.c_str(), "r");
    ASSERT_NE(man, nullptr);
    std::string shown;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, man)) > 0;) shown.append(buf, n);
    EXPECT_EQ(::pclose(man), 0) << shown;
    EXPECT_EQ(shown.find("warning:"), std::string::npos) << shown;  // troff's and man's own
    for (const std::string& line : Lines(shown)) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(shown.find("--after-game-over WHAT"), std::string::npos) << shown;
}

}  // namespace
