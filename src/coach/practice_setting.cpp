#include "coach/practice_setting.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/stored_record.hpp"

namespace {

platform::RecordReading<bool> ReadSwitch(const std::string& text, int version) {
    std::string problem;
    const auto j = platform::StoredObject(text, version, problem);
    if (!j) return {std::nullopt, problem + "; the switch is off"};
    const auto weak = j->find("weakLetters");
    if (weak == j->end() || !weak->is_boolean())
        return {std::nullopt, "has no usable weakLetters; the switch is off"};
    return {weak->get<bool>(), ""};
}

std::string WriteSwitch(const bool& on, int version) {
    return nlohmann::json{{"version", version}, {"weakLetters", on}}.dump();
}

platform::Prefs* Store() { return platform::Engine::PrefsOr(PracticeSetting::prefs); }

}  // namespace

const platform::RecordFormat<bool> PracticeSetting::kFormat{kKey, 1, "practice", ReadSwitch,
                                                            WriteSwitch};

platform::Prefs* PracticeSetting::prefs = nullptr;
bool PracticeSetting::loaded_ = false;
bool PracticeSetting::on_ = false;

bool PracticeSetting::on() {
    if (!loaded_) {
        loaded_ = true;
        on_ = false;
        if (platform::Prefs* store = Store())
            on_ = platform::StoredRecord(*store, kFormat).Load().value_or(false);
    }
    return on_;
}

void PracticeSetting::Set(bool value) {
    loaded_ = true;
    on_ = value;
    if (platform::Prefs* store = Store()) platform::StoredRecord(*store, kFormat).Save(value);
}

void PracticeSetting::Reset() {
    prefs = nullptr;
    loaded_ = false;
    on_ = false;
}
