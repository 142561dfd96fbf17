// What the online services cost a frame: Poll (called once a frame) of this device's own
// services, as without a service, and of the online ones with a request on its way to a
// service that takes the connection and never answers (as on a slow network). The goal: a
// request in flight adds far less than 2 ms to a frame.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "online/online_services.hpp"
#include "platform/log.hpp"

namespace {

// A listening socket on 127.0.0.1 that nobody accepts from: connections wait in its queue.
struct Silent {
    Silent() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    }
    ~Silent() { ::close(fd); }
    int fd = -1;
    std::string url;
};

void LocalPoll(benchmark::State& state) {
    platform::LocalGameServices services("");
    for (auto _ : state) services.Poll();
}
BENCHMARK(LocalPoll)->Unit(benchmark::kMicrosecond);

void OnlinePollWithARequestInFlight(benchmark::State& state) {
    platform::Log::SetEcho(false);
    Silent silent;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("keystrike-poll-bench-" + std::to_string(::getpid()));
    platform::Notices notices;
    online::OnlineOptions o;
    o.server = silent.url;
    o.dataDir = dir.string();
    o.http.totalMillis = 3600 * 1000;
    online::OnlineGameServices services(std::make_unique<platform::LocalGameServices>(dir.string()),
                                        o, notices);
    services.Poll();  // the sign-up goes out, and waits
    for (auto _ : state) services.Poll();
    state.counters["in_flight"] = static_cast<double>(services.InFlight());
    std::filesystem::remove_all(dir);
}
BENCHMARK(OnlinePollWithARequestInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
