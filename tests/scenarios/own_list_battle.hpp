// What the battle scenarios on a player's own word list share: a list imported into a data
// folder and chosen there, and the built-in player's headless run on that folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.hpp"
#include "words/player_word_lists.hpp"

namespace own_list_battle {

/// Imports `words` into `dataDir` as the Russian list "Космос", its file written in
/// `folder`; the list's id (empty when refused).
inline std::string Import(const std::string& dataDir, const std::string& folder,
                          const std::string& words) {
    const std::string file = folder + "/space.txt";
    std::ofstream(file) << words;
    return player_word_lists::Import(dataDir, file, "Космос", "rus", "rus").id;
}

/// Makes the list `id` the one the next battles of `dataDir` are played on.
inline void Choose(const std::string& dataDir, const std::string& id) {
    std::filesystem::create_directories(dataDir + "/prefs");
    std::ofstream(dataDir + "/prefs/wordlist") << R"({"version": 1, "list": ")" << id << R"("})";
}

/// The built-in player on `dataDir`, headless: seed 4, 4 keys a second, 40 s of game time.
inline AppOptions Autoplay(const std::string& dataDir) {
    AppOptions o;
    o.headless = true;
    o.seed = 4;
    o.seedGiven = true;
    o.autoplay = true;
    o.cps = 4;
    o.seconds = 40;
    o.dataDir = dataDir;
    return o;
}

}  // namespace own_list_battle
