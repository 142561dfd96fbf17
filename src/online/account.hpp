// The account this device holds on one service: its player id and device token, in
// `<folder>/account.json` (written durably, readable by its owner only). The token is a
// secret: it goes into the Authorization header and nowhere else (no log, notice or report).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

struct Account {
    std::string server;  ///< the address it was made on
    std::string playerId;
    std::string token;
};

std::string EncodeAccount(const Account& account);
/// Nothing unless the text is a whole account: an id of 32 and a token of 64 hex digits.
std::optional<Account> ParseAccount(std::string_view text);

}  // namespace online
