// Entry point: the command line, a run of the game on the backend it asks for, and the
// native runner that paces it.
#include <cstdio>

#include "app/game_run.hpp"
#include "app/import_words.hpp"
#include "app/native_runner.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    if (!options.importWords.empty()) return ImportWordsAndReport(options);
    std::string error;
    auto run = GameRun::Open(options, argv[0], error);
    if (!run) {
        std::fprintf(stderr, "keystrike: %s\n", error.c_str());
        return 1;
    }
    return RunNative(*run);
}
