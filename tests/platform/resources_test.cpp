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
    // The binary's own folder comes first, then share/keystrike beside its bin folder, then the
    // XDG entries in their order. The relative entry is dropped, and the trailing slash of
    // /opt/data/ does not double the separator.
    EXPECT_EQ(Resources::DefaultRoots("/opt/ks/bin/keystrike"),
              (Roots{"/opt/ks/bin", "/opt/ks/share/keystrike", "/srv/games/share/keystrike",
                     "/opt/data/keystrike"}));
}

TEST(Resources, WithoutXdgDataDirsTheStandardFoldersAreSearched) {
    ScopedEnv xdg("XDG_DATA_DIRS", nullptr);
    // The prefix's share folder is /usr/share here, which is also a standard folder; it is listed
    // once, at its earlier place.
    EXPECT_EQ(Resources::DefaultRoots("/usr/bin/keystrike"),
              (Roots{"/usr/bin", "/usr/share/keystrike", "/usr/local/share/keystrike"}));
    // An empty variable counts as an unset one. This object is destroyed before `xdg`, so the
    // values are put back in reverse order.
    ScopedEnv empty("XDG_DATA_DIRS", "");
    EXPECT_EQ(Resources::DefaultRoots("/usr/local/bin/keystrike"),
              (Roots{"/usr/local/bin", "/usr/local/share/keystrike", "/usr/share/keystrike"}));
}

TEST(Resources, TheRunningProgramIsFoundWhateverArgvZeroSays) {
    SKIP_UNDER_NODE("the running program is node itself");
    const std::filesystem::path self = Resources::ExecutablePath("keystrike_tests_from_path");
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_EQ(self.filename(), "keystrike_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
}

TEST(Resources, AnInstalledTreeFindsItsDataBesideItsBinFolder) {
    ScratchDir dir;
    // Points the system folders at nothing, so a copy of the game installed on this machine cannot
    // answer the lookup.
    ScopedEnv xdg("XDG_DATA_DIRS", "/nonexistent-keystrike-test");
    const auto prefix = dir.path() / "moved-prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/keystrike/GameSounds/Sounds");
    std::ofstream(prefix / "share/keystrike/GameSounds/Sounds/a.wav") << "x";
    const Resources resources(Resources::DefaultRoots((prefix / "bin/keystrike").string()));
    EXPECT_EQ(std::filesystem::path(resources.Find("GameSounds/Sounds/a.wav")),
              prefix / "share/keystrike/GameSounds/Sounds/a.wav");
    EXPECT_EQ(resources.Find("GameSounds/Sounds/b.wav"), "");
    // From the root prefix/bin this path does lead to the existing a.wav, so the empty answer
    // shows that the parent step is refused, not that the file is missing.
    EXPECT_EQ(resources.Find("../share/keystrike/GameSounds/Sounds/a.wav"), "");
}

}  // namespace
