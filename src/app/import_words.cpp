#include "app/import_words.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/data_folder.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/prefs.hpp"
#include "platform/visible_text.hpp"
#include "state/language.hpp"
#include "state/save_json.hpp"
#include "words/player_word_lists.hpp"

namespace {

// Why the path cannot be a word file at all (it is not there, or it is a folder, a FIFO, a
// device), or empty. Told before the data folder is touched, and without opening it: a FIFO
// would wait for a writer.
std::string WhyNotAWordFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::string("cannot be found (") + std::strerror(errno) + ")";
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "is a folder, not a word file";
    if (S_ISFIFO(st.st_mode)) return "is a FIFO, not a word file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a word file";
    if (S_ISSOCK(st.st_mode)) return "is a socket, not a word file";
    return "is not a word file";
}

}  // namespace

std::optional<StartupRefusal> CheckWordFile(const AppOptions& o) {
    const std::string why = WhyNotAWordFile(o.importWords);
    if (why.empty()) return std::nullopt;
    return StartupRefusal{
        2, "--import-words: \"" + platform::ShownText(o.importWords, 1024) + "\" " + why + "."};
}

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
