/*
 * Turns the bodies of HTTP answers into typed values, or into nothing when a required field is
 * missing, of the wrong type or out of range. A parser first gets a JSON object from Object, then
 * reads its fields through StringAt and WholeAt, which report a wrong type as absent instead of
 * throwing. Board rows go through RowOf, and one bad row discards the whole board. The functions
 * keep no state, so they can be called in any order.
 */
#include "online/answers.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/safe_name.hpp"
#include "platform/visible_text.hpp"

namespace online {
namespace {

using Json = nlohmann::json;

// Parses with exceptions off, so malformed text comes back as a discarded value. A top-level array
// or number is turned away too, because the callers use find by key on the result.
std::optional<Json> Object(std::string_view body) {
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

bool Hex(std::string_view s, std::size_t n) {
    return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The pointer leads into `j`: it is good only while that value lives unchanged.
const std::string* StringAt(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

std::optional<std::int64_t> WholeAt(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Above INT64_MAX the conversion below would give a negative number, so 9223372036854775808
    // counts as absent. A number written as 3.0 is not an integer here either.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<platform::BoardRow> RowOf(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    const std::string* name = StringAt(j, "name");
    const auto rank = WholeAt(j, "rank");
    const auto wave = WholeAt(j, "wave");
    if (name == nullptr || !rank || !wave || *rank < 1 || *wave < 0) return std::nullopt;
    // The service takes only these names; anything else is not shown.
    if (name->empty() || name->size() > 24 ||
        !std::all_of(name->begin(), name->end(), platform::IsSafeNameChar))
        return std::nullopt;
    platform::BoardRow row;
    row.rank = *rank;
    row.wave = *wave;
    row.name = *name;
    // A missing or malformed time does not cost the row: row.at just keeps its default.
    if (const std::string* at = StringAt(j, "at"); at != nullptr && ParseUtc(*at)) row.at = *at;
    const auto me = j.find("me");
    // The type is tested before get<bool>, which throws on any other type.
    row.me = me != j.end() && me->is_boolean() && me->get<bool>();
    return row;
}

}  // namespace

bool IsServiceId(std::string_view id) { return Hex(id, 32); }
bool IsToken(std::string_view token) { return Hex(token, 64); }

std::optional<SignUpAnswer> ParseSignUp(std::string_view body) {
    const auto j = Object(body);
    if (!j) return std::nullopt;
    const std::string* id = StringAt(*j, "player_id");
    const std::string* token = StringAt(*j, "token");
    if (id == nullptr || token == nullptr || !IsServiceId(*id) || !IsToken(*token))
        return std::nullopt;
    return SignUpAnswer{*id, *token};
}

std::optional<RunAnswer> ParseRun(std::string_view body) {
    const auto j = Object(body);
    if (!j) return std::nullopt;
    const std::string* id = StringAt(*j, "run_id");
    const std::string* status = StringAt(*j, "status");
    if (id == nullptr || status == nullptr || !IsServiceId(*id)) return std::nullopt;
    RunAnswer r;
    r.runId = *id;
    if (*status == "pending") {
        r.status = RunAnswer::Status::Pending;
    } else if (*status == "verified") {
        r.status = RunAnswer::Status::Verified;
    } else if (*status == "rejected") {
        r.status = RunAnswer::Status::Rejected;
        const std::string* reason = StringAt(*j, "reason");
        // A rejection without a reason still gets a text to show, "rejected".
        r.reason = platform::ShownText(reason != nullptr ? *reason : "rejected", kMaxReason);
    } else {
        return std::nullopt;
    }
    return r;
}

std::optional<BoardAnswer> ParseBoard(std::string_view body) {
    const auto j = Object(body);
    if (!j) return std::nullopt;
    const auto entries = j->find("entries");
    if (entries == j->end() || !entries->is_array()) return std::nullopt;
    BoardAnswer a;
    for (const Json& e : *entries) {
        auto row = RowOf(e);
        if (!row) return std::nullopt;
        a.entries.push_back(std::move(*row));
        // Tested after the push: 50 rows pass, and the 51st discards the answer.
        if (a.entries.size() > 50) return std::nullopt;  // the service's pages are shorter
    }
    // An absent or null "me" is a valid answer without an own row; one that is present but
    // malformed discards the board.
    if (const auto me = j->find("me"); me != j->end() && !me->is_null()) {
        a.me = RowOf(*me);
        if (!a.me) return std::nullopt;
        a.me->me = true;
    }
    // A null or absent "resets_at" leaves 0, while a string that is not a time discards the board.
    if (const std::string* resets = StringAt(*j, "resets_at"); resets != nullptr) {
        const auto at = ParseUtc(*resets);
        if (!at) return std::nullopt;
        a.resetsAt = *at;
    }
    return a;
}

std::string RefusalOf(int status, std::string_view body) {
    // A body that is not JSON, such as a proxy's HTML page, falls through to the status, as in
    // "refused (413)".
    if (const auto j = Object(body))
        if (const std::string* message = StringAt(*j, "message"); message != nullptr)
            return platform::ShownText(*message, kMaxReason);
    return "refused (" + std::to_string(status) + ")";
}

std::optional<std::int64_t> ParseUtc(std::string_view t) {
    // YYYY-MM-DDThh:mm:ssZ
    if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':' || t[19] != 'Z')
        return std::nullopt;
    // Reads `n` digits from `at`. Any other character gives -1, which is below each lower limit
    // tested afterwards.
    auto num = [&](std::size_t at, std::size_t n) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2),
              s = num(17, 2);
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 60)
        return std::nullopt;
    // Days from civil (Howard Hinnant's algorithm).
    const int yy = y - (mo <= 2 ? 1 : 0);
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    // Years are counted from March, so that a leap day falls at the end of one: March becomes
    // month 0 and February month 11.
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, yy is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return days * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace online
