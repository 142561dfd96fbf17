// The outbox: each finished battle for the online boards, kept in a file of its own
// (`<folder>/NNNNNNNNNN.json`, numbered on) from the moment it ends until the service has
// taken it or refused it for good. Every entry is written durably before any request, with
// the idempotency key made once for it, so that a kill at any moment loses no run and a
// resend after a lost answer counts once. Sent oldest first; past `limit` entries the
// oldest is dropped (told in the log).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notices.hpp"
#include "platform/services.hpp"

namespace online {

struct OutboxEntry {
    std::string key;  ///< Idempotency-Key: 32 hex digits
    platform::RunToSend run;
};

/// {"key", "board", "wave", "practice", "replay": base64}
std::string EncodeEntry(const OutboxEntry& entry);
/// Nothing unless the text is a whole entry: a key, a board's key, the replay decodes.
std::optional<OutboxEntry> ParseEntry(std::string_view text);

class Outbox {
public:
    /// `folder` is made when the first entry is added; files left there are read lazily.
    Outbox(std::string folder, platform::Notices& notices, std::size_t limit);

    /// Writes the run durably with a new key; false (and `problem`) when it could not be.
    bool Add(platform::RunToSend run, std::string& problem);
    /// The oldest entry that can be read, and its file's name. Entries whose text is not an
    /// entry are moved aside (the player told); unreadable ones are passed over this session.
    std::optional<std::pair<std::string, OutboxEntry>> Oldest();
    /// Takes an entry out (the service has it, or refused it for good).
    void Remove(const std::string& name);
    /// Entries waiting to be sent.
    std::size_t Count() const { return names_.size() - passedOver_.size(); }

private:
    std::string PathOf(const std::string& name) const;

    std::string folder_;
    platform::Notices& notices_;
    std::size_t limit_;
    std::vector<std::string> names_;       ///< oldest first
    std::vector<std::string> passedOver_;  ///< there, but could not be read
};

/// A new idempotency key: 128 random bits as 32 hex digits.
std::string NewKey();

}  // namespace online
