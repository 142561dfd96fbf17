/*
 * Checks a service address and derives a folder name from it. ParseServerAddress picks the scheme,
 * refuses unwanted characters, then isolates host and port, and returns the text with only its
 * trailing slashes removed. FolderNameOf depends on the address text alone, so the same address
 * leads back to the same folder in a later session.
 */
#include "online/server_address.hpp"

#include <cstdint>
#include <cstdio>

namespace online {

std::optional<std::string> ParseServerAddress(std::string_view url, std::string& problem) {
    std::string_view rest;
    if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else if (url.starts_with("https://")) {
        rest = url.substr(8);
    } else {
        problem = "it is not an http:// or https:// address";
        return std::nullopt;
    }
    for (char c : url) {
        // As a signed char, a byte from 0x80 up would be negative and fail the control character
        // test; unsigned, it passes.
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '?' || c == '#' || c == '@' || c == '\\') {
            problem = "it has spaces, control characters, a query, a fragment or a user name";
            return std::nullopt;
        }
    }
    const std::size_t slash = rest.find('/');
    const std::string_view hostPort = rest.substr(0, slash);
    std::string_view host = hostPort;
    if (hostPort.starts_with('[')) {  // [IPv6]:port
        const std::size_t close = hostPort.find(']');
        if (close == std::string_view::npos) {
            problem = "its host has no closing ']'";
            return std::nullopt;
        }
        host = hostPort.substr(1, close - 1);
        const std::string_view after = hostPort.substr(close + 1);
        // Text other than a port after the bracket, as in "[h]x", empties the host and so ends in
        // the "no host" refusal below.
        if (!after.empty() && !after.starts_with(':')) host = {};
    } else if (const std::size_t colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        host = hostPort.substr(0, colon);
        const std::string_view port = hostPort.substr(colon + 1);
        // At most five digits keeps std::stoi within range; it runs only when the digits test has
        // passed. 65536 and 0 are both refused.
        bool digits = !port.empty() && port.size() <= 5;
        for (char c : port) digits = digits && c >= '0' && c <= '9';
        if (!digits || std::stoi(std::string(port)) > 65535 || std::stoi(std::string(port)) == 0) {
            problem = "its port is not a number from 1 to 65535";
            return std::nullopt;
        }
    }
    if (host.empty()) {
        problem = "it has no host";
        return std::nullopt;
    }
    // The host is known not to be empty, so stripping slashes stops there at the latest and cannot
    // eat into the "://".
    std::string address(url);
    while (address.ends_with('/')) address.pop_back();
    return address;
}

std::string FolderNameOf(std::string_view address) {
    if (address.empty()) return "this-origin";
    std::string name;
    bool changed = false;
    for (char c : address) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        name += keep ? c : '_';
        changed = changed || !keep;
    }
    // Shortening counts as a change, so long addresses with the same first 80 characters still get
    // different hashes.
    if (name.size() > 80) {
        name.resize(80);
        changed = true;
    }
    if (changed) {
        // 64-bit FNV-1a over the full address, not the altered name: "a:b" and "a/b" both become
        // "a_b" and differ only in this suffix. A different hash would lead existing addresses to
        // new folders.
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (char c : address) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
        char hex[20];
        std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(h));
        name += hex;
    }
    return name;
}

}  // namespace online
