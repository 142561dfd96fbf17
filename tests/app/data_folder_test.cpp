// A data folder the game cannot use is refused before anything is played: one sentence
// naming it and why, exit 2 when the player named it, and no run that plays on with its
// progress silently unsaved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_game.hpp"
#include "platform/scratch_dir.hpp"

namespace {

TEST(DataFolder, AFolderTheGameCannotUseIsRefusedAtStart) {
    ScratchDir dir;
    WriteFileText(dir.path() / "a-file", "text");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    struct Case {
        std::string folder, env, reason;
    };
    const Case cases[] = {
        {"/dev/null/x", "", "cannot be made"},
        {"/dev/null", "", "it is a device, not a folder"},
        {(dir.path() / "a-file").string(), "", "it is a file, not a folder"},
        {(dir.path() / "a-file" / "below").string(), "", "cannot be made"},
        {(dir.path() / "dangling").string(), "", "cannot be made"},
        {"/proc/self", "", "nothing can be written in it"},
        {"/dev/null", "KEYSTRIKE_DATA_DIR=/dev/null", "it is a device, not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.env);
        const std::string args = c.env.empty() ? "--data-dir " + c.folder : "";
        // A whole level would play in these seconds if the folder were taken.
        const Ran ran = RunGame("--headless --autoplay --seconds 60 " + args, c.env);
        EXPECT_EQ(ran.exitCode, 2);
        const std::string namedBy = c.env.empty() ? "--data-dir" : "KEYSTRIKE_DATA_DIR";
        EXPECT_EQ(ran.err.rfind("keystrike: " + namedBy + " names \"" + c.folder + "\"", 0), 0u)
            << ran.err;
        EXPECT_NE(ran.err.find(c.reason), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
    }
    EXPECT_EQ(ReadFileText(dir.path() / "a-file"), "text");
}

TEST(DataFolder, TheDefaultFolderThatCannotBeMadeStopsTheGameSayingWhere) {
    const Ran ran =
        RunGame("--headless --seconds 1", "HOME=/proc/self XDG_DATA_HOME= KEYSTRIKE_DATA_DIR=");
    EXPECT_EQ(ran.exitCode, 1);
    EXPECT_NE(ran.err.find("the data folder \"/proc/self/.local/share/keystrike\" cannot be used"),
              std::string::npos)
        << ran.err;
}

}  // namespace
