// Whole-file reads and crash-safe whole-file writes, shared by the preferences store and the
// local leaderboards. A write goes to `<path>.tmp` in the same folder, is flushed (fsync),
// closed and renamed over `<path>`, then the folder itself is flushed, because a rename is
// not durable until its folder is. A crash or power loss leaves the old text or the new one.
#pragma once

#include <optional>
#include <string>

namespace platform {

/// The temporary file that a durable write of `path` goes through.
std::string TempPathFor(const std::string& path);

/// Replaces the contents of `path` with `text`. The folder must exist. Returns true when the
/// new text is in place. On false the previous file is untouched, no temporary file is
/// left, and `problem` says why; on true `problem` is empty unless the new text is in place
/// but the folder could not be flushed.
/// After a failed fsync (or close) the kernel may have dropped the dirty pages and a second
/// fsync of the same file can report success for data that never reached the disk, so the
/// file is never flushed again: the temporary file is removed and written afresh, once.
bool WriteFileDurably(const std::string& path, const std::string& text, std::string& problem);

/// The whole contents of a regular file, or nothing when it is absent or unreadable.
std::optional<std::string> ReadWholeFile(const std::string& path);

/// Replaces the fsync used on temporary files (null: the real one), so that tests can make
/// it fail. Folder flushes are not affected.
void SetFileFsyncForTesting(int (*fsyncFn)(int fd));

}  // namespace platform
