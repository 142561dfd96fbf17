/*
 * Writes the typing statistics as JSON text and reads them back, salvaging what it can.
 * ReadTypingStats repairs and parses the text, checks the version, then hands each known language
 * to a LanguageReader, which fills a fresh LanguageStats in place and appends the path of whatever
 * it could not use to the caller's `mended` list. A check that fails leaves its target untouched,
 * so the default already there stands. TypingStatsFromJson is the strict form on top: a single
 * mended entry makes it return nothing.
 */
#include "coach/typing_stats_json.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/json_repair.hpp"
#include "state/language.hpp"
#include "words/letters.hpp"
#include "words/utf8.hpp"

using nlohmann::json;

namespace {

json LanguageToJson(const LanguageStats& s) {
    // Made an object up front, so that a language without letters is written as {} and not as
    // null, which the reader would report as mended. The empty history array below is there for
    // the same reason.
    json letters = json::object();
    for (const auto& [letter, r] : s.letters)
        letters[letter] = {{"presses", r.presses},
                           {"correct", r.correct},
                           {"recent", r.recent},
                           {"typedInstead", r.typedInstead}};
    json history = json::array();
    // Each battle is a triple known by position alone; LanguageReader::Read takes the values at 0,
    // 1 and 2 in this same order, so both must change together.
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

// Readers: false when the value is not of its kind and range.
bool AsCount(const json& v, std::int64_t& out) {
    // is_number_integer is true for unsigned values too, so these are taken first: a number above
    // INT64_MAX is refused here, before a conversion to the signed type could wrap it.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t{INT64_MAX}) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    if (n < 0) return false;
    out = n;
    return true;
}
bool AsReal(const json& v, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0) return false;
    out = d;
    return true;
}
// The limit counts bytes, not letters: a Cyrillic letter takes two in UTF-8, so 100 of them just
// fit.
bool IsWord(const std::string& w) { return !w.empty() && IsValidUtf8(w) && w.size() <= 200; }

// A name from a stored text, for the log: cut short, control characters as '?'.
std::string Shown(const std::string& name) {
    std::string out = name.substr(0, 24);
    // The cast matters where char is signed: bytes of non-ASCII letters would be negative there,
    // below 0x20, and would all turn into '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Reads one language's statistics value by value: what cannot be used takes its default
// (a count 0, a letter, word or battle dropped) and is named in `mended`.
class LanguageReader {
public:
    LanguageReader(std::string language, std::vector<std::string>& mended)
        : language_(std::move(language)), mended_(mended) {}

    void Read(const json& j, LanguageStats& s) {
        if (!j.is_object()) {
            Mend("");
            return;
        }
        Count(j, "battles", s.battles);
        Count(j, "lettersTyped", s.lettersTyped);
        Count(j, "correct", s.correct);
        Real(j, "typingSeconds", s.typingSeconds);
        Real(j, "secondsPlayed", s.secondsPlayed);
        Real(j, "bestWpm", s.bestWpm);
        if (const json* letters = Object(j, "letters")) {
            for (const auto& [letter, r] : letters->items()) ReadLetter(letter, r, s);
        }
        Counts(j, "missedWords", s.missedWords, IsWord);
        const auto history = j.find("history");
        if (history == j.end() || !history->is_array()) {
            Mend("history");
        } else {
            // One flag for the whole list, so that "history" is named once however many battles
            // are dropped.
            bool whole = true;
            for (const json& p : *history) {
                BattlePoint point;
                // The size is checked before any element is touched. A point that fails halfway
                // may be partly filled, but it is local and is never pushed.
                if (p.is_array() && p.size() == 3 && AsReal(p[0], point.wpm) &&
                    AsReal(p[1], point.accuracy) && point.accuracy <= 1 &&
                    AsCount(p[2], point.lettersTyped))
                    s.history.push_back(point);
                else
                    whole = false;
            }
            if (!whole) Mend("history");
            // Cut after the unusable entries are gone, so the limit applies to readable battles:
            // of 205 the first 5, the oldest, are erased.
            if (s.history.size() > LanguageStats::kHistory)
                s.history.erase(s.history.begin(), s.history.end() - static_cast<std::ptrdiff_t>(
                                                                         LanguageStats::kHistory));
        }
    }

private:
    // An empty `what` stands for the language as a whole: "rus" against "rus.history".
    void Mend(const std::string& what) {
        mended_.push_back(what.empty() ? language_ : language_ + "." + what);
    }
    void Count(const json& j, const char* key, std::int64_t& out) {
        const auto it = j.find(key);
        if (it == j.end() || !AsCount(*it, out)) Mend(key);
    }
    void Real(const json& j, const char* key, double& out) {
        const auto it = j.find(key);
        if (it == j.end() || !AsReal(*it, out)) Mend(key);
    }
    const json* Object(const json& j, const char* key) {
        const auto it = j.find(key);
        if (it != j.end() && it->is_object()) return &*it;
        Mend(key);
        return nullptr;
    }
    // A map of counts: an entry with a bad name or count is dropped.
    void Counts(const json& j, const char* key, std::map<std::string, std::int64_t>& out,
                bool (*validKey)(const std::string&), const std::string& where = "") {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_object()) {
            Mend(where + key);
            return;
        }
        bool whole = true;
        for (const auto& [name, value] : it->items()) {
            std::int64_t n = 0;
            if (validKey(name) && AsCount(value, n))
                out[name] = n;
            else
                whole = false;
        }
        if (!whole) Mend(where + key);
    }
    void ReadLetter(const std::string& letter, const json& r, LanguageStats& s) {
        const std::string where = "letters." + Shown(letter);
        // Filled on the side and moved into the statistics at the very end, so a letter rejected
        // on the way leaves no half-read record.
        LetterRecord rec;
        // Without its counts a letter says nothing: dropped whole.
        if (!IsGameLetter(letter) || !r.is_object()) {
            Mend(where);
            return;
        }
        const auto presses = r.find("presses"), correct = r.find("correct");
        if (presses == r.end() || !AsCount(*presses, rec.presses) || correct == r.end() ||
            !AsCount(*correct, rec.correct)) {
            Mend(where);
            return;
        }
        const auto recent = r.find("recent");
        // One foreign character discards all the marks, because RecentAccuracy divides the number
        // of '1' by the full length and would count it as a wrong press.
        if (recent != r.end() && recent->is_string() &&
            recent->get_ref<const std::string&>().find_first_not_of("01") == std::string::npos) {
            rec.recent = recent->get<std::string>();
            if (rec.recent.size() > LetterRecord::kRecentPresses)
                rec.recent.erase(0, rec.recent.size() - LetterRecord::kRecentPresses);
        } else {
            Mend(where + ".recent");
        }
        Counts(r, "typedInstead", rec.typedInstead, IsGameLetter, where + ".");
        s.letters[letter] = std::move(rec);
    }

    std::string language_;
    std::vector<std::string>& mended_;
};

}  // namespace

std::string TypingStatsToJson(const TypingStats& stats) {
    json languages = json::object();
    for (const auto& [language, s] : stats.languages) languages[language] = LanguageToJson(s);
    const json j = {{"version", TypingStats::kVersion}, {"languages", languages}};
    // Indent -1 gives one compact line. The replace handler puts U+FFFD in place of bad UTF-8,
    // where the default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

TypingStatsRead ReadTypingStats(const std::string& text) {
    TypingStatsRead out;
    // One number too large for a double or one bad byte would make the parser refuse the
    // whole text: mended first, they cost their own value only.
    const json j = json::parse(platform::RepairStoredJson(text), nullptr,
                               /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        out.problem = "is not JSON";
        return out;
    }
    if (!j.is_object()) {
        out.problem = "is not a JSON object";
        return out;
    }
    // A text of another version is not guessed at.
    auto version = j.find("version");
    // The kind is tested before get, which throws on a value that is no number. A version written
    // as 1.0 is a float and is refused as well.
    if (version == j.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != TypingStats::kVersion) {
        out.problem = "is not of version " + std::to_string(TypingStats::kVersion);
        return out;
    }
    // From here on the result holds statistics, even if nothing below can be used; the caller then
    // finds them empty and the reason in `mended`.
    TypingStats& stats = out.stats.emplace();
    auto languages = j.find("languages");
    if (languages == j.end() || !languages->is_object()) {
        out.mended.emplace_back("languages");
        return out;
    }
    for (const auto& [language, value] : languages->items()) {
        if (!Language(language).IsKnown()) {
            out.mended.push_back(Shown(language));
            continue;
        }
        // The subscript creates the language's entry before reading, so a known language whose
        // value is not an object still ends up present, with defaults.
        LanguageReader(language, out.mended).Read(value, stats.languages[language]);
    }
    return out;
}

std::optional<TypingStats> TypingStatsFromJson(const std::string& text, std::string& problem) {
    TypingStatsRead read = ReadTypingStats(text);
    if (read.stats && read.mended.empty()) return std::move(read.stats);
    if (read.stats) {
        problem = "has unusable statistics: ";
        for (std::size_t i = 0; i < read.mended.size(); ++i)
            problem += (i == 0 ? "" : ", ") + read.mended[i];
    } else {
        problem = read.problem;
    }
    return std::nullopt;
}
