// Entry point: the command line, a run of the game on the backend it asks for, and the
// runner that steps it (a desktop loop, or the browser's animation frames).
#include <cstdio>

#include "app/data_folder.hpp"
#include "app/game_run.hpp"
#include "app/import_words.hpp"
#include "app/log_file.hpp"
#include "app/options.hpp"
#include "app/output_paths.hpp"
#include "app/run_backend.hpp"
#include "app/runner.hpp"
#include "app/verify.hpp"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    std::optional<StartupRefusal> refused = CheckOutputPaths(options);
    if (!refused) {
        KeepLogFile(options);
        if (!options.importWords.empty()) refused = CheckWordFile(options);
    }
    if (!refused) refused = CheckDataFolder(options);
    if (refused) {
        std::fprintf(stderr, "keystrike: %s\n", refused->sentence.c_str());
        AlsoInLogFile("keystrike: " + refused->sentence);
        ShowStartupRefusal(options, refused->sentence);
        return refused->exitCode;
    }
    if (!options.importWords.empty()) return ImportWordsAndReport(options);
    if (!options.verifyPath.empty()) return VerifyAndReport(options);
    std::string error;
    auto run = GameRun::Open(options, argv[0], error);
    if (!run) {
        std::fprintf(stderr, "keystrike: %s\n", error.c_str());
        AlsoInLogFile("keystrike: " + error);
        ShowStartupRefusal(options, error);
        return 1;
    }
    return RunGame(*run);
}
