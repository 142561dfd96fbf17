// Things the player must be told about the game's own storage, each at most once per
// session: the engine's stores raise them, the game's notice view shows them on screen in
// the player's language. The texts belong to the game; here a notice is only its kind.
#pragma once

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
    /// A stored file could not be used whole and a copy of it was kept aside (the game goes
    /// on with what it could read). Told again for each new copy.
    CopyKeptAside,
};

class Notices {
public:
    /// Raises `notice`; true the first time in this session, false when already raised.
    static bool Raise(Notice notice);
    static bool Raised(Notice notice);
    /// Raises CopyKeptAside for the copy at `path`. A copy kept after an earlier one was
    /// shown makes the notice unshown again, so that each is told.
    static void RaiseKeptAside(const std::string& path);
    /// The last copies kept aside this session (at most kKeptAsideListed), oldest first.
    static const std::vector<std::string>& KeptAside();
    /// How many copies were kept aside this session.
    static std::size_t KeptAsideCount();
    static constexpr std::size_t kKeptAsideListed = 16;
    /// True once ProgressNotSaved or SaveFailed was raised: the session's progress is not
    /// wholly on disk (a copy kept aside loses nothing).
    static bool AnyRaised();
    /// The oldest raised notice that no view has shown yet, now marked shown.
    static std::optional<Notice> TakeUnshown();
    /// Back to a fresh process: nothing raised.
    static void Reset();
};

}  // namespace platform
