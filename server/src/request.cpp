/*
 * Checks what a client sent before anything else uses it, going from the shape of the text to its
 * meaning. The small validators answer yes or no; ParseName and ParseSubmission return a Refusal
 * at the first fault and nullopt on success, with the values in their out parameter. That
 * parameter may be partly filled after a refusal, so it counts only when nullopt came back.
 */
#include "request.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "crypto.hpp"
#include "platform/safe_name.hpp"

namespace server {

namespace {

using Json = nlohmann::json;

Refusal Malformed(std::string message) { return Refusal{400, "malformed", std::move(message)}; }

// True for empty text as well, which is why the callers test for that themselves.
bool AllSafe(std::string_view s) {
    return std::all_of(s.begin(), s.end(), platform::IsSafeNameChar);
}

std::optional<Json> ParseObject(std::string_view body) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value. Arrays,
    // numbers and other JSON that is no object are refused with it.
    Json j = Json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

}  // namespace

bool IsValidPlayerName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxName && AllSafe(name);
}

std::optional<std::string> BearerToken(std::string_view header) {
    constexpr std::string_view kPrefix = "Bearer ";
    // The scheme must match exactly, capital B and one space included. A header shorter than the
    // prefix compares unequal, so the substr below never starts past the end.
    if (header.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::string_view token = header.substr(kPrefix.size());
    // 64 hex digits are 32 bytes. Capital digits are refused, which leaves each token a single
    // spelling.
    if (token.size() != 64) return std::nullopt;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return std::string(token);
}

bool IsValidIdempotencyKey(std::string_view key) {
    return !key.empty() && key.size() <= 64 && AllSafe(key);
}

bool IsValidId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Sets the default first, so a body that is empty or has no "name" leaves "Player" when the name
// is not required. A "name" that is present is checked in full either way.
std::optional<Refusal> ParseName(std::string_view body, bool required, std::string& name) {
    name = "Player";
    if (body.empty() && !required) return std::nullopt;
    const auto j = ParseObject(body);
    if (!j) return Malformed("The body is not a JSON object.");
    const auto it = j->find("name");
    if (it == j->end()) {
        if (required) return Malformed("The body has no \"name\".");
        return std::nullopt;
    }
    if (!it->is_string()) return Malformed("\"name\" is not a string.");
    name = it->get<std::string>();
    if (!IsValidPlayerName(name))
        return Refusal{400, "bad_name",
                       "A name has 1 to 24 letters, digits, '_' or '-' (ASCII), nothing else."};
    return std::nullopt;
}

std::optional<Refusal> ParseSubmission(std::string_view body, Submission& out) {
    const auto j = ParseObject(body);
    if (!j) return Malformed("The body is not a JSON object.");
    const auto board = j->find("board");
    const auto claimed = j->find("claimed");
    const auto replay = j->find("replay");
    if (board == j->end() || !board->is_string())
        return Malformed("\"board\" is missing or not a string.");
    if (claimed == j->end() || !claimed->is_object())
        return Malformed("\"claimed\" is missing or not an object.");
    if (replay == j->end() || !replay->is_string())
        return Malformed("\"replay\" is missing or not a string.");
    const auto key = ParseBoardKey(board->get<std::string>());
    if (!key)
        return Malformed("\"board\" is no board: <mode>-<language>-<list>, e.g. endless-rus-1.");
    out.board = *key;
    const auto wave = claimed->find("wave");
    // 3 is accepted, 3.0 and "3" are not: JSON with a fraction is no integer here.
    if (wave == claimed->end() || !wave->is_number_integer())
        return Malformed("\"claimed\" has no whole \"wave\".");
    out.claimedWave = wave->get<std::int64_t>();
    const auto practice = claimed->find("practice");
    // "practice" may be left out, and out.claimedPractice then keeps the value it came with, false
    // in a new Submission.
    if (practice != claimed->end()) {
        if (!practice->is_boolean()) return Malformed("\"claimed.practice\" is not true or false.");
        out.claimedPractice = practice->get<bool>();
    }
    const std::string& text = replay->get_ref<const std::string&>();
    // Refuses by length before decoding: 49152 bytes need 16384 groups of 4 characters, so 65536
    // is the most. That leaves 8 KiB of the 72 KiB body for the rest of the JSON.
    if (text.size() > (kMaxReplay + 2) / 3 * 4)
        return Refusal{413, "too_large", "A replay is at most 48 KiB."};
    auto bytes = Base64Decode(text);
    if (!bytes) return Malformed("\"replay\" is not base64.");
    if (bytes->size() > kMaxReplay) return Refusal{413, "too_large", "A replay is at most 48 KiB."};
    std::string error;
    // Decoded before the bytes are moved into out, so replayBytes is only set for a replay that
    // could be read.
    if (!replay::Decode(*bytes, out.replay, error)) return Malformed("The replay: " + error);
    out.replayBytes = std::move(*bytes);
    // The board is worked out from the replay itself and compared by its text, so a run cannot be
    // entered on a board it was not played on.
    const auto played = BoardOf(out.replay);
    if (!played || played->Text() != out.board.Text())
        return Malformed("The replay was not played on board " + out.board.Text() + ".");
    // Equal means contradiction: nothing practised while practice is claimed, or something
    // practised while it is not.
    if (out.replay.inputs.practised.empty() == out.claimedPractice)
        return Malformed(out.claimedPractice ? "The replay was played without practice."
                                             : "The replay was played with practice on.");
    if (out.claimedWave != out.replay.outcome.waves)
        return Malformed("The claimed wave is not the wave the replay recorded.");
    return std::nullopt;
}

}  // namespace server
