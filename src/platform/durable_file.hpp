// Whole-file reads that tell "absent" from "there but unreadable", and crash-safe whole-file
// writes, shared by the preferences store and the local leaderboards.
//
// A write goes to a temporary file of its own in the same folder (named after the file, the
// process and a counter, so that two writers never rename each other's file into place), is
// flushed (fsync), closed and renamed over the file, then the folder itself is flushed,
// because a rename is not durable until its folder is. A crash or power loss leaves the old
// text or the new one. A data file that is a symbolic link is written through to its target.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

/// The largest stored text that is read: the game's own files are a few kilobytes, and a
/// bigger one would be read and rewritten at every save.
inline constexpr std::size_t kMaxStoredText = 1024 * 1024;

/// What reading a stored file found.
struct StoredFile {
    enum class Outcome {
        Read,       ///< `text` holds the whole file
        Absent,     ///< no file of that name
        WrongKind,  ///< a folder, FIFO, device, socket or a link to nothing; never opened
        TooLarge,   ///< a regular file longer than the limit; not read
        Failed,     ///< there, but it could not be read (EIO, EACCES, ...)
    };
    Outcome outcome = Outcome::Absent;
    std::string text;
    std::string problem;  ///< for anything but Read and Absent: what was found, for the log
};

/// Reads the whole regular file at `path` (a link to one is followed). The kind of file is
/// checked before it is opened, and it is opened without blocking, so a FIFO never hangs.
StoredFile ReadStoredFile(const std::string& path, std::size_t maxBytes = kMaxStoredText);

/// The whole contents of a regular file, or nothing when ReadStoredFile does not read it.
std::optional<std::string> ReadWholeFile(const std::string& path);

/// The temporary file that this process's next durable write of `path` goes through.
std::string TempPathFor(const std::string& path);

/// True for the name of a temporary file of a durable write (of any process).
bool IsTemporaryName(const std::string& fileName);

/// Removes the temporary files that interrupted writes left in `folder`. Call it only while
/// no other process writes there (the data folder's lock is held).
void RemoveStaleTemporaries(const std::string& folder);

/// Replaces the contents of `path` with `text`. The folder must exist. Returns true when the
/// new text is in place. On false the previous file is untouched, no temporary file is
/// left, and `problem` says why; on true `problem` is empty unless the new text is in place
/// but the folder could not be flushed.
/// When `path` is a symbolic link, its target (a regular file that exists) is replaced and
/// the link stays; a link to anything else is refused.
/// After a failed fsync (or close) the kernel may have dropped the dirty pages and a second
/// fsync of the same file can report success for data that never reached the disk, so the
/// file is never flushed again: the temporary file is removed and written afresh, once.
/// A new file gets `mode` (less the umask); 0600 keeps a secret to its owner.
bool WriteFileDurably(const std::string& path, const std::string& text, std::string& problem,
                      mode_t mode = 0644);

/// Replaces the fsync used on temporary files (null: the real one), so that tests can make
/// it fail. Folder flushes are not affected.
void SetFileFsyncForTesting(int (*fsyncFn)(int fd));

/// Replaces the open and read used by ReadStoredFile (null: the real ones), so that tests
/// can make a read fail the way a failing disk does.
void SetFileReadForTesting(int (*openFn)(const char* path, int flags),
                           ssize_t (*readFn)(int fd, void* buf, std::size_t count));

}  // namespace platform
