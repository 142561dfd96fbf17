/*
 * Holds one on/off switch in memory, read from the prefs store on first use and written back as
 * versioned JSON at each Set. After Set the stored text is no longer consulted until Reset.
 */
#include "coach/practice_setting.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"

platform::Prefs* PracticeSetting::prefs = nullptr;
bool PracticeSetting::loaded_ = false;
bool PracticeSetting::on_ = false;

namespace {
platform::Prefs* Store() { return platform::Engine::PrefsOr(PracticeSetting::prefs); }
}  // namespace

bool PracticeSetting::on() {
    if (!loaded_) {
        // Marked before the read, so with no store the answer stays off instead of being looked up
        // each time.
        loaded_ = true;
        on_ = false;
        if (platform::Prefs* store = Store()) {
            // With exceptions turned off, malformed text parses to a discarded value, which is no
            // object and so reads as off.
            const auto j = nlohmann::json::parse(store->GetString(kKey), nullptr, false);
            on_ = j.is_object() && j.value("version", 0) == 1 && j.contains("weakLetters") &&
                  j["weakLetters"].is_boolean() && j["weakLetters"].get<bool>();
        }
    }
    return on_;
}

void PracticeSetting::Set(bool value) {
    loaded_ = true;
    on_ = value;
    if (platform::Prefs* store = Store())
        store->Set(kKey, nlohmann::json{{"version", 1}, {"weakLetters", value}}.dump());
}

void PracticeSetting::Reset() {
    prefs = nullptr;
    loaded_ = false;
    on_ = false;
}
