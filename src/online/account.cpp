/*
 * Turns an account into a JSON object of three strings and back. Reading gives an account only
 * when all three are present as strings and the id and token pass their checks; otherwise it gives
 * nothing, never a partly filled account.
 */
#include "online/account.hpp"

#include <nlohmann/json.hpp>

#include "online/answers.hpp"

namespace online {

std::string EncodeAccount(const Account& a) {
    return nlohmann::ordered_json{
        {"server", a.server}, {"player_id", a.playerId}, {"token", a.token}}
        .dump();
}

std::optional<Account> ParseAccount(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto server = j.find("server");
    const auto id = j.find("player_id");
    const auto token = j.find("token");
    if (server == j.end() || id == j.end() || token == j.end() || !server->is_string() ||
        !id->is_string() || !token->is_string())
        return std::nullopt;
    Account a{server->get<std::string>(), id->get<std::string>(), token->get<std::string>()};
    if (!IsServiceId(a.playerId) || !IsToken(a.token)) return std::nullopt;
    return a;
}

}  // namespace online
