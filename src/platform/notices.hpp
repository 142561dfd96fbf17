// Things the player must be told about the game's own storage, each at most once per
// session (per engine): the engine's stores raise them, the game's notice view shows them on screen
// in the player's language. The texts belong to the game; here a notice is only its kind.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Notice {
    /// A stored file is there but cannot be read: it is left as it is, and what it holds
    /// is not saved this session.
    ProgressNotSaved,
    /// A save could not be written (disk full, folder read-only, ...).
    SaveFailed,
    /// The player's chosen word list is there but cannot be read: the choice is kept, and
    /// the ships carry the built-in list this session.
    WordListUnreadable,
    /// A stored file could not be used whole and a copy of it was kept aside (the game goes
    /// on with what it could read). Told again for each new copy.
    CopyKeptAside,
};

/// The notices of one session. The engine owns one and hands it to its stores; a store made
/// on its own (in a test) keeps one of its own.
class Notices {
public:
    /// Raises `notice`; true the first time in this session, false when already raised.
    bool Raise(Notice notice);
    bool Raised(Notice notice) const;
    /// Raises CopyKeptAside for the copy at `path`. A copy kept after an earlier one was
    /// shown makes the notice unshown again, so that each is told.
    void RaiseKeptAside(const std::string& path);
    /// The last copies kept aside this session (at most kKeptAsideListed), oldest first.
    const std::vector<std::string>& KeptAside() const { return keptAside_; }
    /// How many copies were kept aside this session.
    std::size_t KeptAsideCount() const { return keptAsideCount_; }
    static constexpr std::size_t kKeptAsideListed = 16;
    /// True once ProgressNotSaved or SaveFailed was raised: the session's progress is not
    /// wholly on disk (a copy kept aside loses nothing).
    bool AnyRaised() const;
    /// The oldest raised notice that no view has shown yet, now marked shown.
    std::optional<Notice> TakeUnshown();

private:
    static constexpr std::size_t kKinds = 4;
    std::array<bool, kKinds> raised_{};
    std::array<bool, kKinds> shown_{};
    std::array<Notice, kKinds> order_{};  ///< in the order they were raised
    std::size_t count_ = 0;
    std::vector<std::string> keptAside_;
    std::size_t keptAsideCount_ = 0;
};

}  // namespace platform
