/*
 * Holds the chosen list's id and words in static members, filled on first use: id() loads the
 * stored choice once, and Words reads the list's file once for as long as cached_ stands. Choose
 * stores the new id and clears cached_, so the next Words reads that list.
 */
#include "words/chosen_word_list.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "words/player_word_lists.hpp"

platform::Prefs* ChosenWordList::prefs = nullptr;
bool ChosenWordList::loaded_ = false;
std::string ChosenWordList::id_;
bool ChosenWordList::cached_ = false;
Language ChosenWordList::language_;
std::vector<std::string> ChosenWordList::words_;

platform::Prefs* ChosenWordList::Store() { return platform::Engine::PrefsOr(prefs); }

void ChosenWordList::Load() {
    // Set before the store is looked up, so a missing store counts as loaded with an empty id and
    // is not tried again until Reset.
    loaded_ = true;
    id_.clear();
    platform::Prefs* store = Store();
    if (store == nullptr) return;
    const nlohmann::json j = nlohmann::json::parse(store->GetString(kKey), nullptr, false);
    if (j.is_object() && j.value("version", 0) == 1 && j.contains("list") && j["list"].is_string())
        id_ = j["list"].get<std::string>();
}

void ChosenWordList::Save() {
    if (platform::Prefs* store = Store())
        store->Set(kKey, nlohmann::json{{"version", 1}, {"list", id_}}.dump());
}

const std::string& ChosenWordList::id() {
    if (!loaded_) Load();
    return id_;
}

void ChosenWordList::Choose(const std::string& id) {
    loaded_ = true;
    id_ = id;
    cached_ = false;
    Save();
}

void ChosenWordList::ChooseBuiltIn() { Choose(""); }

const std::vector<std::string>* ChosenWordList::Words(const Language& language) {
    if (id().empty()) return nullptr;
    if (!cached_) {
        cached_ = true;
        platform::Prefs* store = Store();
        const auto list = store ? player_word_lists::Load(store->dataDir(), id_) : std::nullopt;
        if (!list) {
            platform::Log::Write("word lists: the chosen list \"" + id_ +
                                 "\" is gone; the built-in list is used");
            ChooseBuiltIn();
            cached_ = true;
            return nullptr;
        }
        language_ = list->language;
        words_ = list->words;
    }
    // The list stays cached whatever its language: a call for the other language gets null, the
    // choice stands, and switching back needs no second read. The pointer leads to the static
    // words_, whose contents change when another list is read.
    return language_ == language ? &words_ : nullptr;
}

void ChosenWordList::Reset() {
    prefs = nullptr;
    loaded_ = false;
    id_.clear();
    cached_ = false;
    language_ = Language();
    words_.clear();
}
