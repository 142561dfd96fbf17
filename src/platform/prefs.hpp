// The preferences store: text values by key, one file per key in `<dataDir>/prefs/<key>`.
// A write goes through `<key>.tmp` in the same folder: written whole, flushed (fsync),
// closed, renamed over the old file, then the folder is flushed, so that a crash or power
// loss leaves either the old or the new text, never a mix. A stale `.tmp` is ignored.
// With no data folder (empty `dataDir`) the store keeps its texts in memory only.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

class Prefs {
  public:
    /// Keys become file names: 1 to 64 characters of [A-Za-z0-9_.-], not starting with '.',
    /// without "..", and not ending with ".tmp" (that name is another key's temporary file).
    static bool IsValidKey(const std::string& key);

    /// `dataDir` empty: nothing is stored on disk.
    explicit Prefs(std::string dataDir);

    /// The stored text, or nothing when the key is absent, invalid or unreadable.
    std::optional<std::string> Get(const std::string& key) const;
    /// The stored text or the empty text.
    std::string GetString(const std::string& key) const { return Get(key).value_or(""); }
    /// Replaces the text under `key` durably. On failure the previous text stays whole,
    /// one log line says why, and false is returned.
    bool Set(const std::string& key, const std::string& text);
    /// Removes the key (and any stale temporary file); true when it is gone afterwards.
    bool Remove(const std::string& key);

    const std::string& dataDir() const { return dataDir_; }
    bool inMemory() const { return dataDir_.empty(); }
    /// The file that holds `key` (whether or not it exists); empty in memory.
    std::string PathOf(const std::string& key) const;

  private:
    std::string dataDir_;
    std::map<std::string, std::string> memory_;  ///< the texts when there is no data folder
};

}  // namespace platform
