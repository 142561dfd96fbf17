// HTTP in the browser on the Fetch API (emscripten_fetch): asynchronous, to this page's
// origin. The browser calls back between frames; the answers wait for Poll, so that they
// reach the game at the same point of a frame as natively.
#include <emscripten/fetch.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "online/http.hpp"

namespace online {
namespace {

// Lives on the heap from Send until the static Done deletes it, which may be after the FetchHttp
// is gone; `owner` is null then.
struct Transfer {
    HttpRequest request;
    Http::Done done;
    std::vector<const char*> headerPointers;
    class FetchHttp* owner = nullptr;
};

// "Retry-After: 30" among the answer's headers; -1 when absent or not whole seconds.
std::int64_t RetryAfterOf(emscripten_fetch_t* fetch) {
    // Without headers, or with more than 64 KiB of them, the wait counts as not given.
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0 || length > 64 * 1024) return -1;
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    // Goes line by line. The last line may lack a line break: `end` is then the text's size, and
    // `at` moves past it and ends the loop.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        constexpr std::string_view kName = "retry-after:";
        if (line.size() <= kName.size()) continue;
        std::string head = line.substr(0, kName.size());
        // Header names ignore case, so the start of the line is lowered before it is compared.
        for (char& c : head)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (head != kName) continue;
        std::int64_t seconds = 0;
        bool any = false;
        for (char c : line.substr(kName.size())) {
            if (c == ' ' || c == '\r' || c == '\t') continue;
            // A date in place of seconds gives -1 at its first letter. The limit is tested before
            // the next digit is added, which keeps the number far from overflow; " 120" passes
            // through 1 and 12 to 120.
            if (c < '0' || c > '9' || seconds > 86400) return -1;
            seconds = seconds * 10 + (c - '0');
            any = true;
        }
        // A header with an empty value gives -1, not a wait of 0.
        return any ? seconds : -1;
    }
    return -1;
}

class FetchHttp final : public Http {
public:
    explicit FetchHttp(HttpLimits limits) : limits_(limits) {}
    ~FetchHttp() override {
        // A fetch still running frees its own record when it ends, and tells no one.
        for (Transfer* t : transfers_) t->owner = nullptr;
    }

    void Send(HttpRequest request, Done done) override {
        Transfer& t = *transfers_.emplace_back(new Transfer);
        t.request = std::move(request);
        t.done = std::move(done);
        t.owner = this;
        for (const auto& [name, value] : t.request.headers) {
            // These pointers lead into t.request.headers, which must stay unchanged until the
            // fetch ends. The list alternates name and value and closes with a null.
            t.headerPointers.push_back(name.c_str());
            t.headerPointers.push_back(value.c_str());
        }
        t.headerPointers.push_back(nullptr);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        // Copies one byte less than the field holds, so the zero set by emscripten_fetch_attr_init
        // still ends the text.
        std::strncpy(attr.requestMethod, t.request.method.c_str(), sizeof attr.requestMethod - 1);
        // The body arrives whole in fetch->data, and the request goes to the network instead of
        // using a copy stored in IndexedDB.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalMillis);
        attr.requestHeaders = t.headerPointers.data();
        if (t.request.method != "GET") {
            // The body is passed by pointer and belongs to the Transfer, which outlives the fetch.
            attr.requestData = t.request.body.data();
            attr.requestDataSize = t.request.body.size();
        }
        attr.userData = &t;
        // One handler serves both ends, because an HTTP error such as 404 arrives through onerror
        // yet carries a status and a body. Done tells them apart by the status.
        attr.onsuccess = &FetchHttp::Done;
        attr.onerror = &FetchHttp::Done;
        emscripten_fetch(&attr, t.request.url.c_str());
    }

    void Poll() override {
        auto due = std::move(finished_);
        // Empties the queue before the callbacks run, so what is queued meanwhile waits for the
        // next Poll.
        finished_.clear();
        for (auto& [done, response] : due) done(std::move(response));
    }

    std::size_t InFlight() const override { return transfers_.size(); }

private:
    // Builds the answer and queues it for Poll if the owner still exists. In either case it closes
    // the fetch and deletes the Transfer.
    static void Done(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        FetchHttp* self = t->owner;
        HttpResponse r;
        r.status = fetch->status;
        if (r.status == 0) {
            // Without an owner the limit is 0, so a body is not copied for an answer nobody will
            // receive.
            r.error = "no answer";
        } else if (static_cast<std::size_t>(fetch->numBytes) >
                   (self ? self->limits_.maxAnswer : 0)) {
            r.status = 0;
            r.error = "the answer is too long";
        } else {
            r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            r.retryAfter = RetryAfterOf(fetch);
        }
        // Frees fetch->data, so the body and the headers have to be copied out first.
        emscripten_fetch_close(fetch);
        if (self != nullptr) {
            self->finished_.push_back({std::move(t->done), std::move(r)});
            // The pointer leaves the list before the delete below; otherwise the destructor would
            // write through it.
            std::erase(self->transfers_, t);
        }
        delete t;
    }

    HttpLimits limits_;
    std::vector<Transfer*> transfers_;  ///< owned; each freed when its fetch ends
    std::vector<std::pair<Http::Done, HttpResponse>> finished_;
};

}  // namespace

std::unique_ptr<Http> MakeHttp(HttpLimits limits) { return std::make_unique<FetchHttp>(limits); }

}  // namespace online
