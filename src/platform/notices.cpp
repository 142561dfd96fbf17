#include "platform/notices.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kKinds = 3;

struct State {
    std::array<bool, kKinds> raised{};
    std::array<bool, kKinds> shown{};
    std::array<Notice, kKinds> order{};  ///< in the order they were raised
    std::size_t count = 0;
    std::vector<std::string> keptAside;
    std::size_t keptAsideCount = 0;
};

State& Session() {
    static State state;
    return state;
}

std::size_t IndexOf(Notice notice) { return static_cast<std::size_t>(notice); }

}  // namespace

bool Notices::Raise(Notice notice) {
    State& s = Session();
    const std::size_t i = IndexOf(notice);
    if (s.raised[i]) return false;
    s.raised[i] = true;
    s.order[s.count++] = notice;
    return true;
}

bool Notices::Raised(Notice notice) { return Session().raised[IndexOf(notice)]; }

void Notices::RaiseKeptAside(const std::string& path) {
    State& s = Session();
    if (s.keptAside.size() == kKeptAsideListed) s.keptAside.erase(s.keptAside.begin());
    s.keptAside.push_back(path);
    ++s.keptAsideCount;
    if (!Raise(Notice::CopyKeptAside)) s.shown[IndexOf(Notice::CopyKeptAside)] = false;
}

const std::vector<std::string>& Notices::KeptAside() { return Session().keptAside; }

std::size_t Notices::KeptAsideCount() { return Session().keptAsideCount; }

bool Notices::AnyRaised() { return Raised(Notice::ProgressNotSaved) || Raised(Notice::SaveFailed); }

std::optional<Notice> Notices::TakeUnshown() {
    State& s = Session();
    for (std::size_t k = 0; k < s.count; ++k) {
        const std::size_t i = IndexOf(s.order[k]);
        if (!s.shown[i]) {
            s.shown[i] = true;
            return s.order[k];
        }
    }
    return std::nullopt;
}

void Notices::Reset() { Session() = State{}; }

}  // namespace platform
