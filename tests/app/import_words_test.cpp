// The command-line import refuses, before touching anything, a path that cannot be a word
// file, naming what it is; a word file goes on to be read.
#include "app/import_words.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/scratch_dir.hpp"
#include "platform/under_node.hpp"

namespace {

TEST(ImportWords, APathThatIsNoWordFileIsRefusedNamingWhatItIs) {
    ScratchDir dir;
    WriteFileText(dir.path() / "birds.txt", "robin\n");
    struct Case {
        std::string path, says;
    };
    std::vector<Case> cases = {
        {dir.str(), "is a folder, not a word file"},
        {(dir.path() / "missing.txt").string(), "cannot be found"},
        {"/dev/null", "is a device, not a word file"},
    };
    if (!kUnderNode) {
        ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
        cases.push_back({(dir.path() / "fifo").string(), "is a FIFO, not a word file"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AppOptions o;
        o.importWords = c.path;
        const auto refused = CheckWordFile(o);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->exitCode, 2);
        EXPECT_EQ(refused->sentence,
                  "--import-words: \"" + c.path + "\" " +
                      refused->sentence.substr(refused->sentence.rfind("\" ") + 2));
        EXPECT_NE(refused->sentence.find(c.says), std::string::npos) << refused->sentence;
    }
    AppOptions words;
    words.importWords = (dir.path() / "birds.txt").string();
    EXPECT_FALSE(CheckWordFile(words));
}

}  // namespace
