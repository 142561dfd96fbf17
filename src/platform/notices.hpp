// Things the player must be told about the game's own storage, each at most once per
// session (per engine): the engine's stores raise them, the game's notice view shows them on screen
// in the player's language. The texts belong to the game; here a notice is only its kind.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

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
};

/// The notices of one session. The engine owns one and hands it to its stores; a store made
/// on its own (in a test) keeps one of its own.
class Notices {
public:
    /// Raises `notice`; true the first time in this session, false when already raised.
    bool Raise(Notice notice);
    bool Raised(Notice notice) const;
    /// True once ProgressNotSaved or SaveFailed was raised: the session's progress is not
    /// wholly on disk.
    bool AnyRaised() const;
    /// The oldest raised notice that no view has shown yet, now marked shown.
    std::optional<Notice> TakeUnshown();

private:
    static constexpr std::size_t kKinds = 3;
    std::array<bool, kKinds> raised_{};
    std::array<bool, kKinds> shown_{};
    std::array<Notice, kKinds> order_{};  ///< in the order they were raised
    std::size_t count_ = 0;
};

}  // namespace platform
