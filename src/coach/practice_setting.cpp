/*
 * Keeps one boolean in the game session and mirrors it to a versioned JSON record. The first query
 * reads the record and later ones answer from memory, while setting the switch updates memory
 * first and then saves if there is a store.
 */
#include "coach/practice_setting.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"
#include "state/game_session.hpp"

namespace {

platform::RecordReading<bool> ReadSwitch(const std::string& text, int version) {
    std::string problem;
    const auto j = platform::StoredObject(text, version, problem);
    if (!j) return {std::nullopt, problem + "; the switch is off"};
    const auto weak = j->find("weakLetters");
    // A number or a string in this field is refused, not converted: get<bool> would throw on it.
    if (weak == j->end() || !weak->is_boolean())
        return {std::nullopt, "has no usable weakLetters; the switch is off"};
    return {weak->get<bool>(), ""};
}

std::string WriteSwitch(const bool& on, int version) {
    return nlohmann::json{{"version", version}, {"weakLetters", on}}.dump();
}

// The switch's part of the game session.
struct Switch {
    platform::Prefs* prefs = nullptr;  ///< null: the engine's
    bool loaded = false;
    bool on = false;
};

Switch& W() { return GameSession::Part<Switch>(); }

platform::Prefs* Store() { return platform::Engine::PrefsOr(W().prefs); }

}  // namespace

const platform::RecordFormat<bool> PracticeSetting::kFormat{kKey, 1, "practice", ReadSwitch,
                                                            WriteSwitch};

void PracticeSetting::UseStore(platform::Prefs* prefs) { W().prefs = prefs; }

bool PracticeSetting::on() {
    Switch& w = W();
    if (!w.loaded) {
        // Marked before the read, so a missing store or a bad record is tried once and the switch
        // then stays off until Set or Reset.
        w.loaded = true;
        w.on = false;
        if (platform::Prefs* store = Store())
            w.on = platform::StoredRecord(*store, kFormat).Load().value_or(false);
    }
    return w.on;
}

void PracticeSetting::Set(bool value) {
    Switch& w = W();
    // Counts as loaded, so a later on() cannot overwrite this value with the stored one.
    w.loaded = true;
    w.on = value;
    if (platform::Prefs* store = Store()) platform::StoredRecord(*store, kFormat).Save(value);
}

// Also forgets a store given to UseStore.
void PracticeSetting::Reset() { W() = Switch{}; }
