// One stored record of the game: a value of type T kept as one text under one prefs key,
// read and written through a codec. Every record reads the same way:
//   - absent (or set aside by the store unopened): nothing, the caller keeps its defaults;
//   - there but unreadable (a failing disk): nothing, and the store writes nothing over it
//     this session (see platform/prefs.hpp);
//   - a text the codec cannot use whole: what the codec could use (or nothing), and the
//     text is kept aside first (Prefs::KeepAside: a copy of its own, the player told where),
//     with one log line, because the next save replaces it and would otherwise destroy the
//     only copy.
// The codec's reader is the record's one boundary: anything it throws (a JSON accessor
// meeting a value of the wrong type, say) counts as an unusable text, never a crash.
// Codecs read stored JSON with type-checked access only (StoredObject below, find and
// is_...() before get).
#pragma once

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace platform {

/// What a codec made of a stored text.
template <class T>
struct RecordReading {
    /// What could be used; nothing when the text is unusable whole.
    std::optional<T> value;
    /// Empty: read whole (with no value: the text holds nothing, as an absent one). Otherwise
    /// what was wrong and what was done, for the log ("is not JSON; defaults kept"): the
    /// text is kept aside even when a value was read.
    std::string problem;
};

template <class T>
struct RecordFormat {
    const char* key;
    /// The "version" the stored object carries; 0: it carries none (the save record).
    int version;
    /// Names the record in the log ("typing statistics").
    const char* what;
    /// Reads a stored text (never empty) of `version`. Must not be trusted not to throw.
    RecordReading<T> (*read)(const std::string& text, int version);
    /// The stored text of a value, stamped with `version`.
    std::string (*write)(const T& value, int version);
};

/// The JSON object of a stored text whose "version" is exactly `version` (an integer), or
/// nothing with `problem` saying why. Never throws.
inline std::optional<nlohmann::json> StoredObject(const std::string& text, int version,
                                                  std::string& problem) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        problem = "is not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    const auto v = j.find("version");
    if (v == j.end() || !v->is_number_integer() || v->get<std::int64_t>() != version) {
        problem = "is not of version " + std::to_string(version);
        return std::nullopt;
    }
    return j;
}

template <class T>
class StoredRecord {
public:
    StoredRecord(Prefs& prefs, const RecordFormat<T>& format) : prefs_(prefs), format_(format) {}

    /// The stored value, or nothing (absent, unreadable, or unusable whole); see the top
    /// of this file.
    std::optional<T> Load() const {
        const Prefs::Stored stored = prefs_.Load(format_.key);
        if (stored.status != Prefs::Stored::Status::Text || stored.text.empty())
            return std::nullopt;
        RecordReading<T> read;
        try {
            read = format_.read(stored.text, format_.version);
        } catch (const std::exception& e) {
            read = {std::nullopt, "cannot be read (" + std::string(e.what()) + "); defaults kept"};
        }
        if (!read.problem.empty()) SetAside(stored.text, read.problem);
        return std::move(read.value);
    }

    /// Replaces the stored text durably; false when it could not be (the store says why,
    /// and writes nothing over a file it found unreadable this session).
    bool Save(const T& value) const {
        return prefs_.Set(format_.key, format_.write(value, format_.version));
    }

    /// True when the stored file was found unreadable this session and is left alone.
    bool Protected() const { return prefs_.IsProtected(format_.key); }

private:
    void SetAside(const std::string& text, const std::string& problem) const {
        const std::optional<std::string> aside = prefs_.KeepAside(format_.key, text);
        const std::string where =
            aside && !prefs_.inMemory() ? " (" + prefs_.PathOf(*aside) + ")" : "";
        Log::Write(
            std::string(format_.what) + ": stored text " + problem +
            (aside ? "; copy kept under \"" + *aside + "\"" + where : "; no copy could be kept"));
    }

    Prefs& prefs_;
    const RecordFormat<T>& format_;
};

}  // namespace platform
