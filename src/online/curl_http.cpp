// HTTP on libcurl's multi interface, driven from Poll: curl_multi_perform never waits (the
// resolver runs on threads of its own), so a frame is never held up by the network.
// https is verified against the system's certificate authorities (libcurl's default).
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>

#include "online/http.hpp"

namespace online {
namespace {

// libcurl's global setup has to come before the first handle. The once_flag lets each CurlHttp ask
// for it while it runs a single time.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request from Send until Finish. curl keeps pointers to the request body, the header list,
// the error buffer and the Transfer itself, so none of them may move or be freed before Release.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Http::Done done;
    std::string body;
    std::size_t maxAnswer = 0;
    bool tooLong = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Called by curl from within Poll for each piece of the body. With a limit of 262144 bytes an
// answer of exactly that size passes, and one byte more ends the transfer.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->maxAnswer) {
        t->tooLong = true;
        return 0;  // curl ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

class CurlHttp final : public Http {
public:
    explicit CurlHttp(HttpLimits limits) : limits_(limits) {
        GlobalInitOnce();
        multi_ = curl_multi_init();
    }
    // The easy handles leave the multi handle before it is cleaned up. Requests still running are
    // dropped without calling their callbacks.
    ~CurlHttp() override {
        for (Transfer& t : transfers_) Release(t);
        curl_multi_cleanup(multi_);
    }

    void Send(HttpRequest request, Done done) override {
        Transfer& t = transfers_.emplace_back();
        t.request = std::move(request);
        t.done = std::move(done);
        t.maxAnswer = limits_.maxAnswer;
        t.easy = curl_easy_init();
        // The failure is queued like an ordinary answer, so the caller hears of it from Poll and
        // not from inside Send.
        if (t.easy == nullptr || multi_ == nullptr) {
            finished_.push_back({std::move(t.done), HttpResponse{0, {}, -1, "no curl handle"}});
            Release(t);
            transfers_.pop_back();
            return;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectMillis);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalMillis);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // A redirect is not followed: its 3xx status reaches the caller as the answer.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // Lets Poll find the Transfer again from the bare handle in a finished message.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "keystrike/" KEYSTRIKE_VERSION);
        if (t.request.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.request.method.c_str());
            // curl does not copy this data; it reads from t.request.body while sending. The size
            // is given separately, so zero bytes in the body do not cut it short.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.request.body.size()));
        }
        // No "Expect: 100-continue" round trip for the larger bodies.
        t.headers = curl_slist_append(t.headers, "Expect:");
        for (const auto& [name, value] : t.request.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        // The list is not copied either, so it is freed in Release and not here.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_multi_add_handle(multi_, e);
    }

    void Poll() override {
        if (multi_ != nullptr && !transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            // Finish removes the handle, after which the message is no longer valid; the result is
            // therefore handed over by value.
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                Finish(*t, msg->data.result);
            }
        }
        // Callbacks last: one may send a new request.
        auto due = std::move(finished_);
        // Leaves an empty queue for the callbacks: if one calls Send and that fails at once, its
        // answer waits for the next Poll instead of changing the list being walked.
        finished_.clear();
        for (auto& [done, response] : due) done(std::move(response));
    }

    std::size_t InFlight() const override { return transfers_.size(); }

private:
    // Reads what it needs from the handle, queues the answer and then frees the transfer. `t` is
    // gone once the list entry is removed, so that step has to stay last.
    void Finish(Transfer& t, CURLcode result) {
        HttpResponse r;
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            r.body = std::move(t.body);
            // curl reports 0 when there is no Retry-After header, so only a value above 0 replaces
            // the default of -1.
            curl_off_t after = -1;
            if (curl_easy_getinfo(t.easy, CURLINFO_RETRY_AFTER, &after) == CURLE_OK && after > 0)
                r.retryAfter = static_cast<std::int64_t>(after);
        } else {
            // A stop by OnData looks like a plain write error to curl, so the flag supplies the
            // real reason. Otherwise curl's detailed text is preferred to the general one for the
            // code.
            r.error = t.tooLong ? std::string("the answer is too long")
                                : (t.error[0] != '\0' ? std::string(t.error)
                                                      : std::string(curl_easy_strerror(result)));
        }
        finished_.push_back({std::move(t.done), std::move(r)});
        Release(t);
        transfers_.remove_if([&](const Transfer& x) { return &x == &t; });
    }

    // The handle must leave the multi handle before its cleanup. Both pointers are set to null
    // afterwards, so a second call does no harm.
    void Release(Transfer& t) {
        if (t.easy != nullptr) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }

    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    std::list<Transfer> transfers_;  ///< stable addresses: curl holds pointers into them
    // Answers waiting for their callbacks, including those of requests that could not be started.
    std::vector<std::pair<Done, HttpResponse>> finished_;
};

}  // namespace

std::unique_ptr<Http> MakeHttp(HttpLimits limits) { return std::make_unique<CurlHttp>(limits); }

}  // namespace online
