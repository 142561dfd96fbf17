/*
 * Keeps unsent runs as one JSON file each, with the sorted list of their names in memory as the
 * queue. The constructor lists the folder without opening the entries, and Add writes a run before
 * appending its name. Oldest reads from the front until an entry parses, and its caller hands that
 * name to Remove once the run is settled. passedOver_ stays a subset of names_, which the
 * subtraction in Count() relies on.
 */
#include "online/outbox.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "online/answers.hpp"
#include "online/stored_text.hpp"
#include "platform/base64.hpp"
#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/storage_sync.hpp"
#include "state/board_key.hpp"
#include "state/replay.hpp"

namespace online {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Ten digits and the five characters of the ending make 15, as in 0000000042.json. The size is
// tested first so that begin() + 10 is in range, and Add can later turn the digits into a number
// without a failure.
bool IsEntryName(const std::string& name) {
    return name.size() == 15 && name.ends_with(".json") &&
           std::all_of(name.begin(), name.begin() + 10,
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string NewKey() {
    std::random_device device;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Zero padding (0x1f becomes 0000001f) makes four parts exactly 32 digits; the ninth char
        // holds the terminator.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        key += part;
    }
    return key;
}

std::string EncodeEntry(const OutboxEntry& e) {
    return Json{{"key", e.key},
                {"board", e.run.board},
                {"wave", e.run.wave},
                {"practice", e.run.practice},
                {"replay", platform::Base64Encode(e.run.replay)}}
        .dump();
}

std::optional<OutboxEntry> ParseEntry(std::string_view text) {
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto key = j.find("key");
    const auto board = j.find("board");
    const auto wave = j.find("wave");
    const auto practice = j.find("practice");
    const auto replayText = j.find("replay");
    // Types are tested before any get, which would throw on a mismatch. A wave of
    // 9223372036854775808 or more is refused because it does not fit an int64.
    if (key == j.end() || board == j.end() || wave == j.end() || practice == j.end() ||
        replayText == j.end() || !key->is_string() || !board->is_string() ||
        !wave->is_number_integer() ||
        (wave->is_number_unsigned() && wave->get<std::uint64_t>() > INT64_MAX) ||
        !practice->is_boolean() || !replayText->is_string())
        return std::nullopt;
    OutboxEntry e;
    e.key = key->get<std::string>();
    e.run.board = board->get<std::string>();
    if (!IsServiceId(e.key) || !boards::ParseBoardKey(e.run.board)) return std::nullopt;
    e.run.wave = wave->get<std::int64_t>();
    e.run.practice = practice->get<bool>();
    auto bytes = platform::Base64Decode(replayText->get_ref<const std::string&>());
    // Decoding serves only as a test here; the entry keeps the raw bytes, not the decoded replay.
    replay::Replay r;
    std::string error;
    if (!bytes || !replay::Decode(*bytes, r, error)) return std::nullopt;
    e.run.replay = std::move(*bytes);
    return e;
}

Outbox::Outbox(std::string folder, platform::Notices& notices, std::size_t limit)
    : folder_(std::move(folder)), notices_(notices), limit_(limit) {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return;
    platform::RemoveStaleTemporaries(folder_);
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsEntryName(name)) names_.push_back(name);
    }
    // Directory order is unspecified; with zero-padded numbers, text order is number order.
    std::sort(names_.begin(), names_.end());
}

std::string Outbox::PathOf(const std::string& name) const {
    return (fs::path(folder_) / name).string();
}

bool Outbox::Add(platform::RunToSend run, std::string& problem) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    unsigned long long next = 1;
    // Passed-over entries are still in names_, so their numbers count here too. The remainder
    // keeps the number within ten digits: 9999999998 gives 9999999999, which in turn gives 1.
    if (!names_.empty()) next = std::stoull(names_.back().substr(0, 10)) % 9999999999ull + 1;
    char name[20];
    std::snprintf(name, sizeof name, "%010llu.json", next);
    const OutboxEntry entry{NewKey(), std::move(run)};
    // The name is listed only after the write succeeds, so a failure leaves the queue as it was.
    if (!platform::WriteFileDurably(PathOf(name), EncodeEntry(entry), problem)) return false;
    names_.push_back(name);
    while (names_.size() > limit_) {
        const std::string oldest = names_.front();
        platform::Log::Write("online: the outbox keeps " + std::to_string(limit_) +
                             " runs; the oldest, " + oldest + ", was dropped unsent");
        Remove(oldest);
    }
    return true;
}

std::optional<std::pair<std::string, OutboxEntry>> Outbox::Oldest() {
    for (std::size_t i = 0; i < names_.size();) {
        const std::string name = names_[i];
        if (std::find(passedOver_.begin(), passedOver_.end(), name) != passedOver_.end()) {
            ++i;
            continue;
        }
        const std::string what = "the outbox's run " + name;
        const StoredText stored = ReadStoredText(PathOf(name), what, notices_);
        if (stored.state == StoredText::State::Unreadable) {
            // The name stays in names_ and the file on disk; later calls skip it without another
            // read.
            passedOver_.push_back(name);
            ++i;
            continue;
        }
        if (stored.state == StoredText::State::Read) {
            if (auto entry = ParseEntry(stored.text))
                return std::make_pair(name, std::move(*entry));
            SetAside(PathOf(name), what, notices_);
        }
        // Reached when the file is gone or its text was unusable. The index stays, since the next
        // name moves into this place.
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return std::nullopt;
}

void Outbox::Remove(const std::string& name) {
    std::error_code ec;
    fs::remove(PathOf(name), ec);
    if (ec)
        platform::Log::Write("online: " + name +
                             " could not be taken out of the outbox: " + ec.message());
    platform::StorageWritten();
    // The name goes even if the file could not be deleted, so this session does not send it again;
    // a later Outbox on the folder would list it with its old key.
    std::erase(names_, name);
    std::erase(passedOver_, name);
}

}  // namespace online
