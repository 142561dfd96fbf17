// The HTTP API, version 1, on cpp-httplib: sign-up, rename, run submission and status, and
// the boards. Bodies are capped at 72 KiB and reads and writes time out; every request of
// an address counts against that address's limit, sign-ups and submissions also against
// limits kept in the database, so that they hold across every instance.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "store.hpp"

namespace server {

struct ApiLimits {
    std::int64_t requestsPerSecond = 50;  ///< per address, each instance
    std::int64_t signUpsPerHour = 20;     ///< per address, every instance together
    std::int64_t runsPerMinute = 10;      ///< per player, every instance together
    bool behindProxy = false;             ///< the address is the last X-Forwarded-For one
};

/// Requests per address in the running second, in this instance's memory only: a brake on
/// floods, not a record (the proxy in front keeps its own).
class AddressBrake {
public:
    /// 0 when the request may go on, else the seconds to wait.
    int Take(const std::string& address, std::int64_t perSecond);

private:
    std::mutex mutex_;
    std::int64_t second_ = 0;
    std::unordered_map<std::string, std::int64_t> counts_;
};

void InstallApi(httplib::Server& http, Store& store, const ApiLimits& limits,
                std::function<std::int64_t()> clock, std::function<void()> submitted);

}  // namespace server
