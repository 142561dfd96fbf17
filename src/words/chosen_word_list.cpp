#include "words/chosen_word_list.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"
#include "words/player_word_lists.hpp"

namespace {

platform::RecordReading<std::string> ReadChoice(const std::string& text, int version) {
    std::string problem;
    const auto j = platform::StoredObject(text, version, problem);
    if (!j) return {std::nullopt, problem + "; the built-in list is used"};
    const auto list = j->find("list");
    if (list == j->end() || !list->is_string())
        return {std::nullopt, "names no list; the built-in list is used"};
    return {list->get<std::string>(), ""};
}

std::string WriteChoice(const std::string& id, int version) {
    return nlohmann::json{{"version", version}, {"list", id}}.dump();
}

}  // namespace

const platform::RecordFormat<std::string> ChosenWordList::kFormat{kKey, 1, "word lists", ReadChoice,
                                                                  WriteChoice};

platform::Prefs* ChosenWordList::prefs = nullptr;
bool ChosenWordList::loaded_ = false;
std::string ChosenWordList::id_;
bool ChosenWordList::cached_ = false;
bool ChosenWordList::unreadable_ = false;
Language ChosenWordList::language_;
std::vector<std::string> ChosenWordList::words_;

platform::Prefs* ChosenWordList::Store() { return platform::Engine::PrefsOr(prefs); }

void ChosenWordList::Load() {
    loaded_ = true;
    id_.clear();
    if (platform::Prefs* store = Store())
        id_ = platform::StoredRecord(*store, kFormat).Load().value_or("");
}

void ChosenWordList::Save() {
    if (platform::Prefs* store = Store()) platform::StoredRecord(*store, kFormat).Save(id_);
}

const std::string& ChosenWordList::id() {
    if (!loaded_) Load();
    return id_;
}

void ChosenWordList::Choose(const std::string& id) {
    loaded_ = true;
    id_ = id;
    cached_ = false;
    unreadable_ = false;
    Save();
}

void ChosenWordList::ChooseBuiltIn() { Choose(""); }

const std::vector<std::string>* ChosenWordList::Words(const Language& language) {
    if (id().empty() || unreadable_) return nullptr;
    if (!cached_) {
        cached_ = true;
        platform::Prefs* store = Store();
        if (store == nullptr) return nullptr;
        player_word_lists::FoundList found = player_word_lists::Find(store->dataDir(), id_);
        using Status = player_word_lists::FoundList::Status;
        if (found.status == Status::Absent) {
            platform::Log::Write("word lists: the chosen list \"" + id_ +
                                 "\" is gone; the built-in list is used");
            ChooseBuiltIn();
            cached_ = true;
            return nullptr;
        }
        if (found.status == Status::Unreadable) {
            // The file is there: the choice stays for the next session, which may read it.
            unreadable_ = true;
            platform::Log::Write("word lists: the chosen list \"" + id_ + "\" " + found.problem +
                                 "; the built-in list is used this session");
            platform::Notices::Raise(platform::Notice::WordListUnreadable);
            return nullptr;
        }
        language_ = found.list->language;
        words_ = std::move(found.list->words);
    }
    return language_ == language ? &words_ : nullptr;
}

void ChosenWordList::Reset() {
    prefs = nullptr;
    loaded_ = false;
    id_.clear();
    cached_ = false;
    unreadable_ = false;
    language_ = Language();
    words_.clear();
}
