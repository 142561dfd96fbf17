// Files the game writes for whoever ran it (the run report, a screenshot, the log): written
// in place and whole, so that a device (/dev/stdout on a terminal) works as a path, and any
// failure of the open, a write or the close (a full disk shows only there) comes back with
// its reason. Nothing here can hang: the target is checked before the run (a FIFO, whose
// open or write waits for a reader, is refused), it is opened without blocking, and a write
// that a signal interrupts gives up instead of waiting on.
#pragma once

#include <string>

namespace platform {

/// Why `path` cannot take an output file, in words that follow "cannot write to <path>: "
/// ("it is a folder", "its folder ... does not exist", ...), or empty when it can: a regular
/// file (or none yet, in a folder that exists and may be written) or a character device.
/// Nothing is created or changed.
std::string WhyNotWritable(const std::string& path);

/// Writes `bytes` to `path`, replacing what was there. False with the reason in `problem`
/// (the system's wording) when any of it could not be written.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& problem);

/// Makes the output write under way, if any, give up before its next wait, with
/// "interrupted" as its reason; writes started later are not affected. Safe to call from a
/// signal handler: the runner calls it when the game must end (a signal ends a wait only
/// after what was written so far is counted, so the writer must be told not to wait again).
void InterruptOutputWrite();

}  // namespace platform
