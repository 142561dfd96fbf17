/*
 * Stores a set of level numbers as JSON text in the preferences. Read and MarkCleared share one
 * parser, which tells a text that is no record (nullopt) from a record with bad entries (those are
 * skipped). Read turns the first into an empty set, while MarkCleared has to copy such a text
 * aside before overwriting it.
 */
#include "state/cleared_levels.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/log.hpp"
#include "platform/prefs.hpp"

namespace cleared_levels {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kHighestLevel = 1000;

// The levels of a stored text; nothing when the text is not such a record at all.
std::optional<std::set<int>> Parse(const std::string& text) {
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto list = doc.find("levels");
    if (list == doc.end() || !list->is_array()) return std::nullopt;
    std::set<int> levels;
    for (const Json& item : *list) {
        if (!item.is_number_integer()) continue;
        // Read as 64 bits, so that 4294967297 fails the range test; cut to 32 bits it would pass
        // as level 1.
        const auto n = item.get<std::int64_t>();
        if (n >= 1 && n <= kHighestLevel) levels.insert(static_cast<int>(n));
    }
    return levels;
}

}  // namespace

std::set<int> Read(const platform::Prefs& prefs) {
    const std::string text = prefs.GetString(kKey);
    if (text.empty()) return {};
    return Parse(text).value_or(std::set<int>{});
}

void MarkCleared(platform::Prefs& prefs, int level) {
    if (level < 1 || level > kHighestLevel) return;
    const std::string text = prefs.GetString(kKey);
    std::set<int> levels;
    if (!text.empty()) {
        if (auto stored = Parse(text)) {
            levels = std::move(*stored);
        } else {
            const std::optional<std::string> aside = prefs.KeepAside(kKey, text);
            // Without a copy the write below would destroy the old text, so the mark is given up
            // instead.
            if (!aside) {
                platform::Log::Write(
                    "cleared levels: stored text unreadable and no copy could be kept; left alone");
                return;
            }
            platform::Log::Write("cleared levels: stored text unreadable; copy kept under \"" +
                                 *aside + "\"" +
                                 (prefs.inMemory() ? "" : " (" + prefs.PathOf(*aside) + ")"));
        }
    }
    // A level already in the set ends here, with no write.
    if (!levels.insert(level).second) return;
    Json doc = Json::object();
    doc["levels"] = Json::array();
    for (int n : levels) doc["levels"].push_back(n);
    prefs.Set(kKey, doc.dump());
}

}  // namespace cleared_levels
