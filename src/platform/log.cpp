#include "platform/log.hpp"

#include <cstdio>

namespace platform {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// A long run must not grow the log without bound: keep the most recent lines.
constexpr std::size_t kMaxLines = 10000;
}  // namespace

void Log::Write(const std::string& line) {
    auto& lines = Store();
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.push_back(line);
    if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}
const std::vector<std::string>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

}  // namespace platform
