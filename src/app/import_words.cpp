#include "app/import_words.hpp"

#include <cstdio>

#include "platform/prefs.hpp"
#include "state/save_json.hpp"
#include "words/player_word_lists.hpp"

int ImportWordsAndReport(const AppOptions& o) {
    const std::string dataDir = ResolveDataDir(o.dataDir);
    // A list whose language the words leave open takes the game's language.
    std::string gameLanguage = "rus";
    if (!dataDir.empty()) {
        const SaveReadResult save = ReadSaveRecord(platform::Prefs(dataDir).GetString("save"));
        if (save.outcome == SaveReadResult::Outcome::Record && !save.record.language.IsRussian())
            gameLanguage = "eng";
    }
    const player_word_lists::ImportResult r =
        player_word_lists::Import(dataDir, o.importWords, o.listName, o.listLanguage, gameLanguage);
    const std::string message = DescribeWordFileRead(r.read, r.name, /*russian=*/false);
    const bool imported = r.read.problem == WordFileProblem::None;
    std::fprintf(imported ? stdout : stderr, "%s\n", message.c_str());
    return imported ? 0 : 1;
}
