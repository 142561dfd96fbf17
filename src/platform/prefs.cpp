// The preferences store: one file per key under `<dataDir>/prefs`, written durably.
#include "platform/prefs.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/notices.hpp"
#include "platform/safe_name.hpp"
#include "platform/set_aside.hpp"

namespace platform {
namespace {

// Keys may also hold dots ("save.unreadable"); the key check keeps them from forming "..".
bool IsKeyChar(char c) { return IsSafeNameChar(c) || c == '.'; }

// Keys are echoed in log lines; keep a hostile one from filling the log or the terminal.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 64)) out += IsKeyChar(c) ? c : '?';
    return out;
}

}  // namespace

std::string Prefs::AsideKeyOf(const std::string& key) { return AsideNameOf(key); }

bool Prefs::IsValidKey(const std::string& key) {
    // A copy kept aside is named after its key, which may already be 64 characters long.
    if (const std::string base = AsideBaseOf(key); !base.empty()) return IsValidKey(base);
    if (key.empty() || key.size() > 64 || key.front() == '.') return false;
    if (key.find("..") != std::string::npos || key.ends_with(".tmp")) return false;
    for (char c : key) {
        if (!IsKeyChar(c)) return false;
    }
    return true;
}

Prefs::Prefs(std::string dataDir, Notices* notices)
    : dataDir_(std::move(dataDir)),
      ownNotices_(notices ? nullptr : std::make_unique<Notices>()),
      notices_(notices ? notices : ownNotices_.get()) {}

std::string Prefs::PathOf(const std::string& key) const {
    if (inMemory()) return {};
    return (std::filesystem::path(dataDir_) / "prefs" / key).string();
}

std::optional<std::string> Prefs::TextOf(Stored stored) {
    if (stored.status != Stored::Status::Text) return std::nullopt;
    return std::move(stored.text);
}

Prefs::Stored Prefs::Load(const std::string& key) const {
    Stored out;
    if (!IsValidKey(key)) return out;
    if (inMemory()) {
        const auto it = memory_.find(key);
        if (it != memory_.end()) {
            out.status = Stored::Status::Text;
            out.text = it->second;
        }
        return out;
    }
    if (unreadable_.contains(key)) {
        out.status = Stored::Status::Unreadable;
        return out;
    }
    StoredFile file = ReadStoredFile(PathOf(key));
    using Outcome = StoredFile::Outcome;
    switch (file.outcome) {
        case Outcome::Absent:
            return out;
        case Outcome::Read:
            out.status = Stored::Status::Text;
            out.text = std::move(file.text);
            return out;
        case Outcome::WrongKind:
        case Outcome::TooLarge: {
            // Never opened: move the entry itself aside, like a text that does not parse.
            std::string why;
            const std::string aside = MoveAside(*notices_, PathOf(key), why);
            if (!aside.empty()) {
                Log::Write("prefs: " + file.problem + "; moved to " + aside);
                out.status = Stored::Status::SetAside;
                return out;
            }
            file.problem += "; cannot be moved aside: " + why;
            break;
        }
        case Outcome::Failed:
            break;
    }
    unreadable_.insert(key);
    out.status = Stored::Status::Unreadable;
    Log::Write("prefs: " + file.problem +
               "; it is left as it is, and progress cannot be saved this session");
    notices_->Raise(Notice::ProgressNotSaved);
    return out;
}

bool Prefs::Set(const std::string& key, const std::string& text) {
    if (!IsValidKey(key)) {
        Log::Write("prefs: refused to store invalid key \"" + Printable(key) + "\"");
        return false;
    }
    const std::string asideOf = AsideBaseOf(key);
    if (inMemory()) {
        if (!asideOf.empty() && memory_.contains(key)) return false;
        memory_[key] = text;
        return true;
    }
    // Said once when it was found unreadable; writing over it would destroy what is there.
    if (unreadable_.contains(key)) return false;
    std::error_code exists;
    if (!asideOf.empty() &&
        std::filesystem::exists(std::filesystem::symlink_status(PathOf(key), exists))) {
        Log::Write("prefs: a copy kept aside is never written over: " + PathOf(key));
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(dataDir_) / "prefs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string problem;
    bool written = false;
    if (ec) {
        problem = "cannot create folder " + folder.string() + ": " + ec.message();
    } else {
        written = WriteFileDurably(PathOf(key), text, problem);
    }
    if (written) {
        std::filesystem::remove(PathOf(key) + ".tmp", ec);  // earlier versions' temporary name
        if (failing_.erase(key) > 0) Log::Write("prefs: \"" + key + "\" is saved again");
        if (!problem.empty()) Log::Write("prefs: " + problem);  // in place, folder unflushed
        if (!asideOf.empty()) {
            PruneAsideCopies(folder.string(), asideOf);
            notices_->RaiseKeptAside(PathOf(key));
        }
        return true;
    }
    // A full disk fails at every save: say it once, until it works again.
    if (failing_.insert(key).second) {
        Log::Write("prefs: " + problem + "; the previous text of \"" + key + "\" is kept");
        notices_->Raise(Notice::SaveFailed);
    }
    return false;
}

std::optional<std::string> Prefs::KeepAside(const std::string& key, const std::string& text) {
    if (!inMemory()) {
        const std::string folder = (std::filesystem::path(dataDir_) / "prefs").string();
        const std::vector<std::string> copies = AsideCopiesOf(folder, key);
        if (!copies.empty()) {
            const StoredFile newest = ReadStoredFile(PathOf(copies.back()));
            if (newest.outcome == StoredFile::Outcome::Read && newest.text == text) {
                notices_->RaiseKeptAside(PathOf(copies.back()));
                return copies.back();
            }
        }
    }
    const std::string aside = AsideKeyOf(key);
    if (!Set(aside, text)) return std::nullopt;
    return aside;
}

bool Prefs::Remove(const std::string& key) {
    if (!IsValidKey(key)) return false;
    if (inMemory()) {
        memory_.erase(key);
        return true;
    }
    if (unreadable_.contains(key)) return false;
    const std::string path = PathOf(key);
    std::error_code ec;
    std::filesystem::remove(path + ".tmp", ec);  // the temporary name of earlier versions
    // remove() reports no error for a file that is already absent.
    std::filesystem::remove(path, ec);
    return !ec;
}

}  // namespace platform
