// The real program where SDL_mixer or SDL_image cannot be loaded (a file that is no shared
// object answers for the library): the program still starts, since it opens them only once
// its window is there; without sound it plays silent, without pictures it stops with one
// clear sentence.
#include <gtest/gtest.h>

#include <string>

#include "app/run_game.hpp"
#include "platform/scratch_dir.hpp"

namespace {

TEST(LateLibraries, WithoutOneTheGameSaysWhatIsMissing) {
#if !KEYSTRIKE_LATE_SDL_LIBRARIES
    GTEST_SKIP() << "this build links SDL_mixer and SDL_image";
#endif
    struct Case {
        std::string broken;  // the library's file name
        int exitCode;
        std::string said;  // begins the line, followed by the loader's reason
        std::string andThen;
    };
    const Case cases[] = {
        {"libSDL2_mixer-2.0.so.0", 0, "No sound: SDL_mixer cannot be loaded (",
         "); the game runs silent."},
        {"libSDL2_image-2.0.so.0", 1, "keystrike: SDL_image cannot be loaded (",
         "); install the libsdl2-image-2.0-0 package."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        ScratchDir dir;
        WriteFileText(dir.path() / c.broken, "not a library\n");
        // In a window (SDL's dummy video driver), with an audio device (the dummy one).
        const Ran ran = RunGame("--seconds 0.5 --data-dir " + (dir.path() / "data").string(),
                                "LD_LIBRARY_PATH=" + dir.str());
        EXPECT_EQ(ran.exitCode, c.exitCode) << ran.err;
        const auto at = ran.err.find(c.said + (dir.path() / c.broken).string());
        ASSERT_NE(at, std::string::npos) << ran.err;
        const auto end = ran.err.find('\n', at);
        EXPECT_EQ(ran.err.substr(end - c.andThen.size(), c.andThen.size()), c.andThen) << ran.err;
    }
}

}  // namespace
