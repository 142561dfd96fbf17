// Writing and reading the save record's JSON text. Every number is read as 64-bit or double
// and range-checked, because a plain get<int>() wraps 99999999999 round silently.
#include "state/save_json.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/json_repair.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The record's keys, in the order they are written.
constexpr const char* kKeys[] = {
    "coins",          "waveRecord",   "starLevels",         "sounds",           "music", "language",
    "keyboardScaleX", "haveWordship", "indexOfMyWordships", "indexOfDictionary"};

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The double nearest to the shortest decimal that reads back as `f`, so that 0.8f is
// stored as 0.8 rather than 0.800000011920929. Reading it back gives `f` exactly.
double ShortestDecimal(float f) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) return std::strtod(buf, nullptr);
    }
    return static_cast<double>(f);
}

std::optional<std::int64_t> AsInt64(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        // 3.0 is the number 3; 3.5 is no count of coins. The bounds keep the cast defined.
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

bool ReadInt32(const Json& v, std::int32_t& out, std::int64_t lo, std::int64_t hi) {
    const auto n = AsInt64(v);
    if (!n || *n < lo || *n > hi) return false;
    out = static_cast<std::int32_t>(*n);
    return true;
}

bool ReadBool(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

// Reads an array into `out` entry by entry. Entries that cannot be read keep what `out`
// holds (the defaults); a length other than the record's keeps the entries that fit.
// Returns false when anything had to be mended.
template <typename T, std::size_t N, typename ReadEntry>
bool ReadArray(const Json& v, std::array<T, N>& out, ReadEntry readEntry) {
    if (!v.is_array()) return false;
    bool whole = v.size() == N;
    const std::size_t n = std::min(v.size(), N);
    for (std::size_t i = 0; i < n; ++i) {
        if (!readEntry(v[i], out[i])) whole = false;
    }
    return whole;
}

// Reads one field of the record: a missing key keeps the default; a value that cannot be
// used as it stands names the key in `rejected`.
class FieldReader {
  public:
    FieldReader(const Json& object, std::vector<std::string>& rejected)
        : object_(object), rejected_(rejected) {}

    template <typename Convert>
    void Read(const char* key, Convert convert) {
        const auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!convert(*it)) Reject(key);
    }

    void Reject(const char* key) {
        if (std::find(rejected_.begin(), rejected_.end(), key) == rejected_.end()) {
            rejected_.emplace_back(key);
        }
    }

  private:
    const Json& object_;
    std::vector<std::string>& rejected_;
};

// The text without the zero bytes and whitespace at its end.
std::string TrimPadding(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        const char c = text[end - 1];
        if (c != '\0' && c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        --end;
    }
    return text.substr(0, end);
}

}  // namespace

std::string SaveRecordToJson(const Arg::save& r) {
    Json j = Json::object();
    j["coins"] = r.coins;
    j["waveRecord"] = r.waveRecord;
    j["starLevels"] = Json::array({r.starLevels[0], r.starLevels[1], r.starLevels[2]});
    j["sounds"] = r.sounds;
    j["music"] = r.music;
    j["language"] = r.language.stored();
    // JSON has no NaN or infinity (they would be written as null): store the default instead.
    j["keyboardScaleX"] = std::isfinite(r.keyboardScaleX) ? ShortestDecimal(r.keyboardScaleX) : 1.0;
    Json owned = Json::array();
    for (bool have : r.haveWordship) owned.push_back(have);
    j["haveWordship"] = std::move(owned);
    j["indexOfMyWordships"] = r.indexOfMyWordships;
    j["indexOfDictionary"] = r.indexOfDictionary;
    // A language text with bad UTF-8 must not stop the save: replace the bad bytes.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

SaveReadResult ReadSaveRecord(const std::string& text) {
    SaveReadResult result;
    if (text.empty()) return result;
    const std::string body = TrimPadding(text);
    // The parser takes a zero byte for the end of the text and would accept what came
    // before it; a zero byte inside the record was not written by us.
    if (body.empty() || body.find('\0') != std::string::npos) {
        result.outcome = SaveReadResult::Outcome::Unreadable;
        return result;
    }
    // One number too large for a double, or one bad UTF-8 byte, would make the parser refuse
    // the whole text: mended first, they cost just their own value.
    const Json doc = Json::parse(platform::RepairStoredJson(body), nullptr,
                                 /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        result.outcome = SaveReadResult::Outcome::Unreadable;
        return result;
    }
    if (!doc.is_object()) {
        result.outcome = SaveReadResult::Outcome::NotAnObject;
        return result;
    }
    result.outcome = SaveReadResult::Outcome::Record;
    Arg::save& r = result.record;
    FieldReader f(doc, result.rejectedKeys);

    f.Read("coins", [&](const Json& v) { return ReadInt32(v, r.coins, 0, kInt32Max); });
    f.Read("waveRecord", [&](const Json& v) { return ReadInt32(v, r.waveRecord, 0, kInt32Max); });
    f.Read("starLevels", [&](const Json& v) {
        return ReadArray(v, r.starLevels, [](const Json& e, std::int32_t& out) {
            return ReadInt32(e, out, kInt32Min, kInt32Max);
        });
    });
    f.Read("sounds", [&](const Json& v) { return ReadBool(v, r.sounds); });
    f.Read("music", [&](const Json& v) { return ReadBool(v, r.music); });
    f.Read("language", [&](const Json& v) {
        // Any text is kept (an unknown one reads as English where a text must be chosen),
        // but not one whose bytes were not text at all.
        if (!v.is_string()) return false;
        const std::string language = v.get<std::string>();
        if (language.find(platform::kReplacementCharacter) != std::string::npos) return false;
        r.language = language;
        return true;
    });
    f.Read("keyboardScaleX", [&](const Json& v) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        // A keyboard of no width cannot be typed on: the default. The check is made on the
        // float the game uses (1e-50 is above 0 as a double, 0 as a float).
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
        const float w = static_cast<float>(d);
        if (!(w > 0)) return false;
        // Any other width goes to the nearest one the settings slider can show and set.
        r.keyboardScaleX = std::clamp(w, kKeyboardScaleMin, kKeyboardScaleMax);
        return r.keyboardScaleX == w;
    });
    f.Read("haveWordship", [&](const Json& v) { return ReadArray(v, r.haveWordship, ReadBool); });
    f.Read("indexOfMyWordships",
           [&](const Json& v) { return ReadInt32(v, r.indexOfMyWordships, 0, 5); });
    f.Read("indexOfDictionary",
           [&](const Json& v) { return ReadInt32(v, r.indexOfDictionary, 0, 3); });

    for (const char* key : kKeys)
        if (!doc.contains(key)) result.missingKeys.emplace_back(key);
    for (const auto& item : doc.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), item.key()) == std::end(kKeys))
            result.unknownKeys.push_back(item.key());
    return result;
}
