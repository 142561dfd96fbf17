#include "app/import_words.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/data_folder_lock.hpp"
#include "platform/prefs.hpp"
#include "state/language.hpp"
#include "state/save_json.hpp"
#include "words/player_word_lists.hpp"

Language LanguageOfEnvironment() {
    // The first of these that is set names the language of messages (as in gettext).
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string(value).starts_with("ru") ? Language::Russian() : Language::English();
    }
    return Language::English();
}

int ImportWordsAndReport(const AppOptions& o) {
    const std::string dataDir = ResolveDataDir(o.dataDir);
    // The folder is the game's while it runs: an import waits its turn like a second copy,
    // and holding the lock makes reading the save below as safe as at the game's start.
    std::unique_ptr<platform::DataFolderLock> lock;
    if (std::string error; !LockDataFolder(dataDir, lock, error)) {
        std::fprintf(stderr, "keystrike: %s\n", error.c_str());
        return 1;
    }
    // A list whose language the words leave open takes the game's language, and the import
    // answers in it: the one the player chose in the game, or before any game was saved the
    // language of the terminal.
    Language gameLanguage = LanguageOfEnvironment();
    if (!dataDir.empty()) {
        const SaveReadResult save = ReadSaveRecord(platform::Prefs(dataDir).GetString("save"));
        if (save.outcome == SaveReadResult::Outcome::Record)
            gameLanguage = save.record.language.Shown();
    }
    const player_word_lists::ImportResult r = player_word_lists::Import(
        dataDir, o.importWords, o.listName, o.listLanguage, gameLanguage.stored());
    const std::string message = DescribeWordFileRead(r.read, r.name, gameLanguage.IsRussian());
    const bool imported = r.read.problem == WordFileProblem::None;
    std::fprintf(imported ? stdout : stderr, "%s\n", message.c_str());
    return imported ? 0 : 1;
}
