/*
 * Converts the typing statistics to one compact JSON text and back. Writing copies the structures
 * straight into JSON, while reading checks kind and range through small helpers that return false
 * on the first bad value. That false travels up to TypingStatsFromJson, which drops the whole
 * result, so one bad language costs the good ones too. Keys are spelled out separately for writing
 * and reading and must change together; unknown extra keys are ignored when reading.
 */
#include "coach/typing_stats_json.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "state/language.hpp"
#include "words/letters.hpp"
#include "words/utf8.hpp"

using nlohmann::json;

namespace {

json LanguageToJson(const LanguageStats& s) {
    // Made an object explicitly, so that a language without letters is written as {} and not as
    // null, which the reader refuses.
    json letters = json::object();
    for (const auto& [letter, r] : s.letters)
        letters[letter] = {{"presses", r.presses},
                           {"correct", r.correct},
                           {"recent", r.recent},
                           {"typedInstead", r.typedInstead}};
    json history = json::array();
    // Three numbers in braces become a JSON array, read back by position: 0 is wpm, 1 accuracy, 2
    // lettersTyped.
    for (const BattlePoint& p : s.history) history.push_back({p.wpm, p.accuracy, p.lettersTyped});
    return {{"battles", s.battles},
            {"lettersTyped", s.lettersTyped},
            {"correct", s.correct},
            {"typingSeconds", s.typingSeconds},
            {"secondsPlayed", s.secondsPlayed},
            {"bestWpm", s.bestWpm},
            {"letters", letters},
            {"missedWords", s.missedWords},
            {"history", history}};
}

// Readers: false when the value is missing or not of its kind and range.
bool AsCount(const json& v, std::int64_t& out) {
    // A floating-point value is refused even when it is whole, such as 3.0.
    if (!v.is_number_integer()) return false;
    // The parser stores a number without a minus sign as unsigned, so 5 is handled here and -5
    // goes on to the signed check below. The bound is tested before the cast because
    // 9223372036854775808 would not fit in `out`.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t{INT64_MAX} &&
               (out = static_cast<std::int64_t>(v.get<std::uint64_t>()), true);
    out = v.get<std::int64_t>();
    return out >= 0;
}
bool Count(const json& j, const char* key, std::int64_t& out) {
    auto it = j.find(key);
    return it != j.end() && AsCount(*it, out);
}
bool RealAt(const json& j, std::size_t index, double& out) {
    // The const operator[] does no bounds check, so the caller must have settled the array's size
    // first.
    const json& v = j[index];
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= 0;
}
bool Real(const json& j, const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out) && out >= 0;
}
// An empty object passes, a missing one does not. Reading stops at the first bad name or count and
// leaves the earlier entries in `out`.
bool Counts(const json& j, const char* key, std::map<std::string, std::int64_t>& out,
            bool (*validKey)(const std::string&)) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return false;
    for (const auto& [name, value] : it->items()) {
        std::int64_t n = 0;
        if (!validKey(name) || !AsCount(value, n)) return false;
        out[name] = n;
    }
    return true;
}
// The limit counts bytes, not letters: 200 bytes hold 100 Cyrillic letters of two bytes each.
bool IsWord(const std::string& w) { return !w.empty() && IsValidUtf8(w) && w.size() <= 200; }

// Expects a fresh `s`, because history points are appended to what it already holds. On false, `s`
// may be half filled and is for the caller to discard.
bool LanguageFromJson(const json& j, LanguageStats& s) {
    if (!j.is_object()) return false;
    if (!Count(j, "battles", s.battles) || !Count(j, "lettersTyped", s.lettersTyped) ||
        !Count(j, "correct", s.correct) || !Real(j, "typingSeconds", s.typingSeconds) ||
        !Real(j, "secondsPlayed", s.secondsPlayed) || !Real(j, "bestWpm", s.bestWpm))
        return false;
    auto letters = j.find("letters");
    if (letters == j.end() || !letters->is_object()) return false;
    for (const auto& [letter, r] : letters->items()) {
        if (!IsGameLetter(letter) || !r.is_object()) return false;
        LetterRecord rec;
        if (!Count(r, "presses", rec.presses) || !Count(r, "correct", rec.correct)) return false;
        auto recent = r.find("recent");
        if (recent == r.end() || !recent->is_string()) return false;
        rec.recent = recent->get<std::string>();
        // An empty string passes this test, so a letter may have no recent presses.
        if (rec.recent.find_first_not_of("01") != std::string::npos) return false;
        // The oldest press comes first, so the surplus is cut from the front: with a limit of 3,
        // "10110" would become "110".
        if (rec.recent.size() > LetterRecord::kRecentPresses)
            rec.recent.erase(0, rec.recent.size() - LetterRecord::kRecentPresses);
        if (!Counts(r, "typedInstead", rec.typedInstead, IsGameLetter)) return false;
        s.letters[letter] = rec;
    }
    if (!Counts(j, "missedWords", s.missedWords, IsWord)) return false;
    auto history = j.find("history");
    if (history == j.end() || !history->is_array()) return false;
    for (const json& p : *history) {
        // The size is checked before the indexed reads below rely on it.
        if (!p.is_array() || p.size() != 3) return false;
        BattlePoint point;
        // Accuracy is a share of one: 0.97 passes, 97 makes the text unusable.
        if (!RealAt(p, 0, point.wpm) || !RealAt(p, 1, point.accuracy) ||
            !AsCount(p[2], point.lettersTyped) || point.accuracy > 1)
            return false;
        s.history.push_back(point);
    }
    // A history that is too long is not an error; it loses its oldest points.
    if (s.history.size() > LanguageStats::kHistory)
        s.history.erase(s.history.begin(),
                        s.history.end() - static_cast<std::ptrdiff_t>(LanguageStats::kHistory));
    return true;
}

}  // namespace

std::string TypingStatsToJson(const TypingStats& stats) {
    json languages = json::object();
    for (const auto& [language, s] : stats.languages) languages[language] = LanguageToJson(s);
    const json j = {{"version", TypingStats::kVersion}, {"languages", languages}};
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// `problem` is set only on failure and is worded to follow a subject, as in "stored text is not
// JSON".
std::optional<TypingStats> TypingStatsFromJson(const std::string& text, std::string& problem) {
    // With exceptions off, a syntax error gives a discarded value, tested next.
    const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        problem = "is not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    auto version = j.find("version");
    // The kind is tested before get, which would throw on a string.
    if (version == j.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != TypingStats::kVersion) {
        problem = "is not of version " + std::to_string(TypingStats::kVersion);
        return std::nullopt;
    }
    auto languages = j.find("languages");
    if (languages == j.end() || !languages->is_object()) {
        problem = "has no languages";
        return std::nullopt;
    }
    TypingStats stats;
    for (const auto& [language, value] : languages->items()) {
        // The name is checked first because operator[] adds the entry before its values are read.
        if (!Language(language).IsKnown() || !LanguageFromJson(value, stats.languages[language])) {
            problem = "has unusable statistics for \"" + language + "\"";
            return std::nullopt;
        }
    }
    return stats;
}
