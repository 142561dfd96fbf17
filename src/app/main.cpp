// Entry point: the command line, a run of the game on the backend it asks for, and the
// runner that steps it (a desktop loop, or the browser's animation frames).
#include <cstdio>

#include "app/game_run.hpp"
#include "app/import_words.hpp"
#include "app/options.hpp"
#include "app/runner.hpp"
#include "app/verify.hpp"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    if (!options.importWords.empty()) return ImportWordsAndReport(options);
    if (!options.verifyPath.empty()) return VerifyAndReport(options);
    std::string error;
    auto run = GameRun::Open(options, argv[0], error);
    if (!run) {
        std::fprintf(stderr, "keystrike: %s\n", error.c_str());
        return 1;
    }
    return RunGame(*run);
}
