/*
 * Records the notices raised and hands them out oldest first. Raise fills order_, TakeUnshown
 * walks it and marks shown_, and RaiseKeptAside clears that mark so the notice comes round again.
 */
#include "platform/notices.hpp"

namespace platform {
namespace {
std::size_t IndexOf(Notice notice) { return static_cast<std::size_t>(notice); }
}  // namespace

bool Notices::Raise(Notice notice) {
    const std::size_t i = IndexOf(notice);
    if (raised_[i]) return false;
    raised_[i] = true;
    // raised_ admits a kind once, so count_ cannot pass kKinds.
    order_[count_++] = notice;
    return true;
}

bool Notices::Raised(Notice notice) const { return raised_[IndexOf(notice)]; }

void Notices::RaiseKeptAside(const std::string& path) {
    if (keptAside_.size() == kKeptAsideListed) keptAside_.erase(keptAside_.begin());
    keptAside_.push_back(path);
    ++keptAsideCount_;
    // A repeat keeps its first place in order_.
    if (!Raise(Notice::CopyKeptAside)) shown_[IndexOf(Notice::CopyKeptAside)] = false;
}

bool Notices::AnyRaised() const {
    return Raised(Notice::ProgressNotSaved) || Raised(Notice::SaveFailed);
}

std::optional<Notice> Notices::TakeUnshown() {
    for (std::size_t k = 0; k < count_; ++k) {
        const std::size_t i = IndexOf(order_[k]);
        if (!shown_[i]) {
            shown_[i] = true;
            return order_[k];
        }
    }
    return std::nullopt;
}

}  // namespace platform
