// The address of an online boards service: "http://host[:port]" or "https://…", with an
// optional path it is served under. Each address has a folder of its own in the data
// folder, so that an account and its outbox stay with the service they belong to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

/// The address without its trailing '/', or nothing (with the reason in `problem`) for
/// anything but http:// or https:// with a host, or with a query, fragment, user name,
/// spaces or control characters.
std::optional<std::string> ParseServerAddress(std::string_view url, std::string& problem);

/// A file name for the address: its letters, digits, '.', '-' and '_' kept, the rest '_',
/// with a hash of the whole address when that changed anything; "this-origin" for "".
std::string FolderNameOf(std::string_view address);

}  // namespace online
