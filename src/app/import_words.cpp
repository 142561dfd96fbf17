#include "app/import_words.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "app/data_folder.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/prefs.hpp"
#include "state/language.hpp"
#include "state/save_json.hpp"
#include "words/player_word_lists.hpp"

int ImportWordsAndReport(const AppOptions& o) {
    const std::string dataDir = ResolveDataDir(o.dataDir);
    // The folder is the game's while it runs: an import waits its turn like a second copy,
    // and holding the lock makes reading the save below as safe as at the game's start.
    std::unique_ptr<platform::DataFolderLock> lock;
    if (std::string error; !LockDataFolder(dataDir, lock, error)) {
        std::fprintf(stderr, "keystrike: %s\n", error.c_str());
        return 1;
    }
    // A list whose language the words leave open takes the game's language.
    Language gameLanguage = Language::Russian();
    if (!dataDir.empty()) {
        const SaveReadResult save = ReadSaveRecord(platform::Prefs(dataDir).GetString("save"));
        if (save.outcome == SaveReadResult::Outcome::Record)
            gameLanguage = save.record.language.Shown();
    }
    const player_word_lists::ImportResult r = player_word_lists::Import(
        dataDir, o.importWords, o.listName, o.listLanguage, gameLanguage.stored());
    const std::string message = DescribeWordFileRead(r.read, r.name, /*russian=*/false);
    const bool imported = r.read.problem == WordFileProblem::None;
    std::fprintf(imported ? stdout : stderr, "%s\n", message.c_str());
    return imported ? 0 : 1;
}
