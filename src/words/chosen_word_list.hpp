// Which of the player's own lists the ships carry, if any. The choice is kept under the
// prefs key "wordlist" ({"version": 1, "list": id}), apart from the save record, whose
// `indexOfDictionary` stays the built-in list to fall back on. A chosen list whose file has
// gone is dropped with one log line, and the built-in list is used again. A chosen list
// whose file is there but cannot be read (a failing disk, no permission, a damaged text)
// stays chosen: the built-in list is played for the rest of the session, with one log line
// and Notice::WordListUnreadable.
#pragma once

#include <string>
#include <vector>

#include "state/language.hpp"

namespace platform {
class Prefs;
template <class T>
struct RecordFormat;
}  // namespace platform

class ChosenWordList {
public:
    static constexpr const char* kKey = "wordlist";
    static const platform::RecordFormat<std::string> kFormat;
    /// The store used this session; null (the default): the current engine's.
    static void UseStore(platform::Prefs* prefs);

    /// The id of the chosen list; empty when a built-in list is chosen.
    static const std::string& id();
    static void Choose(const std::string& id);
    static void ChooseBuiltIn();
    /// The words of the chosen list when it is of `language`; null otherwise, and when it
    /// has gone (the choice is then dropped). Read once, and again after `Recheck`.
    static const std::vector<std::string>* Words(const Language& language);
    /// The next `Words` looks at the file again (a battle's start).
    static void Recheck();
    /// This session's part starts over: nothing read yet, the engine's store.
    static void Reset();
};
