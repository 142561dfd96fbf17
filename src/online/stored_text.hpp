// Reading the online files (account, outbox entries, the runs' states) as the game's
// other stores do: a file that cannot be used whole is moved aside to a name of its own and
// the player told (platform/set_aside.hpp); one that is there but cannot be read at all is
// left as it is.
#pragma once

#include <optional>
#include <string>

#include "platform/notices.hpp"

namespace online {

struct StoredText {
    enum class State { Read, Absent, Unreadable };
    State state = State::Absent;
    std::string text;
};

/// The file's text. A folder, FIFO, device or a file over the size limit in its place is
/// moved aside (and reads as Absent); a file that cannot be read is Unreadable, told in the
/// log as `what`.
StoredText ReadStoredText(const std::string& path, const std::string& what,
                          platform::Notices& notices);

/// Moves a file whose text cannot be used aside, tells the player and writes the log line.
void SetAside(const std::string& path, const std::string& what, platform::Notices& notices);

}  // namespace online
