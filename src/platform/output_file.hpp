// Files the game writes for whoever ran it (the run report, a screenshot): written in place
// and whole, so that a pipe or a device works as a path, and any failure of the open, a
// write or the close (a full disk shows only there) comes back with its reason.
#pragma once

#include <string>

namespace platform {

/// Writes `bytes` to `path`, replacing what was there. False with the reason in `problem`
/// (the system's wording) when any of it could not be written.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string& problem);

}  // namespace platform
