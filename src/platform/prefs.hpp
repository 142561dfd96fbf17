// The preferences store: text values by key, one file per key in `<dataDir>/prefs/<key>`.
// A write goes through a temporary file of its own in the same folder: written whole,
// flushed (fsync), closed, renamed over the old file, then the folder is flushed, so that a
// crash or power loss leaves either the old or the new text, never a mix. Stale temporary
// files are ignored. With no data folder (empty `dataDir`) the store keeps its texts in
// memory only.
//
// Absent and unreadable are different. A key whose file is there but cannot be read (a
// failing disk, no permission) is never written in this session: the game plays on with
// what it has in memory, and the player is told once (Notice::ProgressNotSaved). A file of
// the wrong kind (folder, FIFO, device, link to nothing) or one over kMaxStoredText is set
// aside under a new aside key (see platform/set_aside.hpp) without being read, and the key
// counts as absent.
//
// Copies kept aside: a text written under an aside key (AsideKeyOf) is a copy of a stored
// text its reader could not use whole. It never replaces an earlier copy, only the newest
// kAsideCopiesKept copies of a key are kept, and the player is told where it is
// (Notice::CopyKeptAside).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/notices.hpp"

namespace platform {

class Prefs {
public:
    /// Keys become file names: 1 to 64 characters of [A-Za-z0-9_.-], not starting with '.',
    /// without "..", and not ending with ".tmp" (the ending of temporary files); and the
    /// aside keys of such keys.
    static bool IsValidKey(const std::string& key);
    /// A new key, of its own, under which an unusable stored text of `key` is kept aside:
    /// "<key>.unreadable-<UTC>-<n>".
    static std::string AsideKeyOf(const std::string& key);

    /// `dataDir` empty: nothing is stored on disk. `notices`: where problems are raised
    /// (the engine's); null: the store keeps notices of its own.
    explicit Prefs(std::string dataDir, Notices* notices = nullptr);

    /// The notices this store raises.
    Notices& notices() const { return *notices_; }

    struct Stored {
        enum class Status {
            Absent,      ///< nothing stored (an invalid key included)
            Text,        ///< `text` is the stored text
            SetAside,    ///< a file of the wrong kind or size was moved to the aside key
            Unreadable,  ///< there but unreadable: left alone, the key is not written again
        };
        Status status = Status::Absent;
        std::string text;
    };
    /// Reads the text under `key`, telling absent from unreadable (see the top of this
    /// file). Each problem is logged once.
    Stored Load(const std::string& key) const;
    /// The stored text, or nothing when Load finds no text.
    std::optional<std::string> Get(const std::string& key) const { return TextOf(Load(key)); }
    /// The stored text or the empty text.
    std::string GetString(const std::string& key) const { return Get(key).value_or(""); }
    /// Replaces the text under `key` durably. On failure the previous text stays whole and
    /// false is returned; the first failure of a key is logged (and raises
    /// Notice::SaveFailed), repeats are not until a write succeeds again. A key found
    /// unreadable this session is refused without a write. An aside key is written only when
    /// it holds nothing yet; then the oldest copies of its key beyond kAsideCopiesKept are
    /// removed and the player is told.
    bool Set(const std::string& key, const std::string& text);
    /// Keeps `text`, a stored text of `key` that its reader could not use whole, as a copy
    /// aside: under a new aside key, unless the newest copy of `key` already holds exactly
    /// this text (the same text met again at the next start, not yet written over). Returns
    /// the copy's key, or nothing when no copy could be written. The player is told where
    /// it is either way.
    std::optional<std::string> KeepAside(const std::string& key, const std::string& text);
    /// Removes the key (and any stale temporary file); true when it is gone afterwards.
    bool Remove(const std::string& key);

    /// True when `key` was found unreadable this session and is not written.
    bool IsProtected(const std::string& key) const { return unreadable_.contains(key); }

    const std::string& dataDir() const { return dataDir_; }
    bool inMemory() const { return dataDir_.empty(); }
    /// The file that holds `key` (whether or not it exists); empty in memory.
    std::string PathOf(const std::string& key) const;

private:
    static std::optional<std::string> TextOf(Stored stored);

    std::string dataDir_;
    std::unique_ptr<Notices> ownNotices_;
    Notices* notices_;
    std::map<std::string, std::string> memory_;  ///< the texts when there is no data folder
    /// Keys left alone this session (found by reading, which is const to the callers).
    mutable std::set<std::string> unreadable_;
    std::set<std::string> failing_;  ///< keys whose last write failed
};

}  // namespace platform
