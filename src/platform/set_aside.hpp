// Copies of stored files kept aside: a stored text the game cannot use whole is never
// written over before a copy of it is kept, and a file of the wrong kind is moved out of
// the way unopened. Each copy gets a name of its own, "<name>.unreadable-<UTC>-<n>" (the
// date and time of the copy to the millisecond, YYYYMMDDThhmmss.mmmZ, and a number that
// counts the copies of this process), so that a second corruption never replaces the first
// copy; of each file the newest kAsideCopiesKept copies are kept. Every copy is told to the player
// (Notice::CopyKeptAside, which names where it is); the caller writes the log line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/notices.hpp"

namespace platform {

/// How many copies of one file are kept aside; older ones are removed.
inline constexpr std::size_t kAsideCopiesKept = 5;

/// A new name for a copy of `name` kept aside: "<name>.unreadable-<UTC now>-<n>", n
/// counting from 1 the names made by this process.
std::string AsideNameOf(const std::string& name);
/// The name whose copy `fileName` is ("save" of "save.unreadable-20270102T001530Z-1"), or
/// the empty text when it is no such copy.
std::string AsideBaseOf(const std::string& fileName);

/// The names of the copies of `name` kept aside in `folder`, oldest first.
std::vector<std::string> AsideCopiesOf(const std::string& folder, const std::string& name);

/// Removes the oldest copies of `name` kept aside in `folder`, all but the newest
/// kAsideCopiesKept. A copy that cannot be removed (a folder with something in it) stays.
void PruneAsideCopies(const std::string& folder, const std::string& name);

/// Moves the entry at `path`, whatever its kind, unopened, to a new aside name in its folder
/// (one that no entry there has), removes the oldest copies and tells the player through
/// `notices`. Returns the copy's path, or the empty text with `problem` saying why it could
/// not be moved.
std::string MoveAside(Notices& notices, const std::string& path, std::string& problem);

}  // namespace platform
