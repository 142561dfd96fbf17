// Where the game looks for its data: no folder is fixed when it is built, so an installed
// game finds its files wherever its prefix is, and a game started from PATH still knows
// where its binary lives.
#include "platform/resources.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/scratch_dir.hpp"
#include "platform/under_node.hpp"

namespace {

using platform::Resources;
using Roots = std::vector<std::string>;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The name pointer is kept, not copied, so it must outlive the object; the tests pass string
    // literals. The old value is copied into a string before setenv runs, because the text getenv
    // points at may change once the variable does. A null `value` removes the variable for the
    // test.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was absent before is removed again rather than left empty, so absent and
    // empty stay distinct for whatever runs next.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Resources, RootsFollowTheBinaryThenTheSystemDataFolders) {
    ScopedEnv xdg("XDG_DATA_DIRS", "/srv/games/share:relative/ignored:/opt/data/");
    EXPECT_EQ(Resources::DefaultRoots("/opt/ks/games/keystrike"),
              (Roots{"/opt/ks/games", "/opt/ks/share/games/keystrike",
                     "/srv/games/share/games/keystrike", "/opt/data/games/keystrike"}));
}

TEST(Resources, WithoutXdgDataDirsTheStandardFoldersAreSearched) {
    ScopedEnv xdg("XDG_DATA_DIRS", nullptr);
    EXPECT_EQ(
        Resources::DefaultRoots("/usr/games/keystrike"),
        (Roots{"/usr/games", "/usr/share/games/keystrike", "/usr/local/share/games/keystrike"}));
    ScopedEnv empty("XDG_DATA_DIRS", "");
    EXPECT_EQ(Resources::DefaultRoots("/usr/local/games/keystrike"),
              (Roots{"/usr/local/games", "/usr/local/share/games/keystrike",
                     "/usr/share/games/keystrike"}));
}

// A player who deletes the save folder to start afresh must not delete the game: with the
// user's own prefix (~/.local) or its data folder among $XDG_DATA_DIRS, no data root is
// the save folder $XDG_DATA_HOME/keystrike.
TEST(Resources, NoDataRootIsTheSaveFolder) {
    ScopedEnv home("XDG_DATA_HOME", "/home/p/.local/share");
    ScopedEnv xdg("XDG_DATA_DIRS", "/home/p/.local/share:/usr/share");
    for (const char* game : {"/home/p/.local/games/keystrike", "/usr/games/keystrike"})
        for (const auto& root : Resources::DefaultRoots(game))
            EXPECT_NE(root, "/home/p/.local/share/keystrike") << game;
}

TEST(Resources, TheRunningProgramIsFoundWhateverArgvZeroSays) {
    SKIP_UNDER_NODE("the running program is node itself");
    const std::filesystem::path self = Resources::ExecutablePath("keystrike_tests_from_path");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_EQ(self.filename(), "keystrike_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
}

TEST(Resources, AnInstalledTreeFindsItsDataBesideItsGamesFolder) {
    ScratchDir dir;
    ScopedEnv xdg("XDG_DATA_DIRS", "/nonexistent-keystrike-test");
    const auto prefix = dir.path() / "moved-prefix";
    std::filesystem::create_directories(prefix / "games");
    std::filesystem::create_directories(prefix / "share/games/keystrike/GameSounds/Sounds");
    std::ofstream(prefix / "share/games/keystrike/GameSounds/Sounds/a.wav") << "x";
    const Resources resources(Resources::DefaultRoots((prefix / "games/keystrike").string()));
    EXPECT_EQ(std::filesystem::path(resources.Find("GameSounds/Sounds/a.wav")),
              prefix / "share/games/keystrike/GameSounds/Sounds/a.wav");
    EXPECT_EQ(resources.Find("GameSounds/Sounds/b.wav"), "");
    EXPECT_EQ(resources.Find("../share/games/keystrike/GameSounds/Sounds/a.wav"), "");
}

}  // namespace
