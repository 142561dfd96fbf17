/*
 * Keeps the id of the chosen list and a copy of its words in the game session, and loads each only
 * when first asked for. The id comes from the prefs record, the words from the list's file. Words
 * asks for the id first, then serves the copy until Recheck or a new choice marks it stale. A file
 * that is gone changes the saved choice, while an unreadable one only sets a flag for the session.
 */
#include "words/chosen_word_list.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"
#include "state/game_session.hpp"
#include "words/player_word_lists.hpp"

namespace {

// A record that cannot be used yields no value and a reason for the log; id() then takes the empty
// id, which stands for the built-in list.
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

namespace {

// The choice's part of the game session.
struct Choice {
    platform::Prefs* prefs = nullptr;  ///< null: the engine's
    bool loaded = false;
    std::string id;
    bool cached = false;
    bool unreadable = false;  ///< the chosen file is there but unreadable this session
    Language language;
    std::vector<std::string> words;
};

Choice& C() { return GameSession::Part<Choice>(); }

platform::Prefs* Store() { return platform::Engine::PrefsOr(C().prefs); }

void Save() {
    if (platform::Prefs* store = Store())
        platform::StoredRecord(*store, ChosenWordList::kFormat).Save(C().id);
}

}  // namespace

void ChosenWordList::UseStore(platform::Prefs* prefs) { C().prefs = prefs; }

void ChosenWordList::Recheck() { C().cached = false; }

const std::string& ChosenWordList::id() {
    Choice& c = C();
    if (!c.loaded) {
        // Set before the load, so that a missing store or a bad record is not tried again at each
        // call.
        c.loaded = true;
        c.id.clear();
        if (platform::Prefs* store = Store())
            c.id = platform::StoredRecord(*store, kFormat).Load().value_or("");
    }
    return c.id;
}

void ChosenWordList::Choose(const std::string& id) {
    Choice& c = C();
    // Marks the id as known, or the next id() would replace this choice with the stored one.
    c.loaded = true;
    c.id = id;
    c.cached = false;
    c.unreadable = false;
    Save();
}

void ChosenWordList::ChooseBuiltIn() { Choose(""); }

const std::vector<std::string>* ChosenWordList::Words(const Language& language) {
    Choice& c = C();
    // id() has to run before c.id is used below, since it fills it on first use. The flag outlasts
    // Recheck and is cleared only by Choose and Reset, so the log line and the notice are not
    // repeated each battle.
    if (id().empty() || c.unreadable) return nullptr;
    if (!c.cached) {
        c.cached = true;
        platform::Prefs* store = Store();
        if (store == nullptr) return nullptr;
        player_word_lists::FoundList found = player_word_lists::Find(store->dataDir(), c.id);
        using Status = player_word_lists::FoundList::Status;
        // The log line comes first because ChooseBuiltIn empties c.id.
        if (found.status == Status::Absent) {
            platform::Log::Write("word lists: the chosen list \"" + c.id +
                                 "\" is gone; the built-in list is used");
            ChooseBuiltIn();
            c.cached = true;
            return nullptr;
        }
        if (found.status == Status::Unreadable) {
            // The file is there: the choice stays for the next session, which may read it.
            c.unreadable = true;
            platform::Log::Write("word lists: the chosen list \"" + c.id + "\" " + found.problem +
                                 "; the built-in list is used this session");
            store->notices().Raise(platform::Notice::WordListUnreadable);
            return nullptr;
        }
        c.language = found.list->language;
        c.words = std::move(found.list->words);
    }
    // A mismatch keeps the copy, so asking for another language does not read the file again. The
    // pointer leads into the session's part: a later reread or Reset changes what it shows.
    return c.language == language ? &c.words : nullptr;
}

void ChosenWordList::Reset() { C() = Choice{}; }
