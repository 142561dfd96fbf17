// HTTP for the online boards that never holds up a frame: a request is handed over and
// its answer comes back later, by callback on the game thread, from `Poll` (which the
// game services call once a frame). Natively on libcurl's multi interface (curl_http.cpp),
// in the browser on the Fetch API (fetch_http.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace online {

struct HttpRequest {
    std::string method = "GET";
    std::string url;  ///< absolute natively; "/v1/…" (this page's origin) in the browser
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    /// The HTTP status; 0 when no answer came (refused, timed out, dropped, not resolved).
    int status = 0;
    std::string body;
    /// Seconds of a Retry-After header; -1 when there was none.
    std::int64_t retryAfter = -1;
    /// For status 0: what went wrong, for the log (never holds a request's headers).
    std::string error;
};

struct HttpLimits {
    long connectMillis = 5000;           ///< to have a connection
    long totalMillis = 15000;            ///< for the whole exchange
    std::size_t maxAnswer = 256 * 1024;  ///< a longer answer is cut off: status 0
};

class Http {
public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~Http() = default;
    /// Starts a request; `done` is called from a later Poll, never inside this call.
    virtual void Send(HttpRequest request, Done done) = 0;
    /// Moves requests on and calls the callbacks of those that finished. Never waits.
    virtual void Poll() = 0;
    /// Requests started and not yet answered.
    virtual std::size_t InFlight() const = 0;
};

/// The platform's HTTP: libcurl natively, the Fetch API in the browser.
std::unique_ptr<Http> MakeHttp(HttpLimits limits = {});

}  // namespace online
