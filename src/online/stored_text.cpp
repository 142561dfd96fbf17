/*
 * Reads a stored file and sorts the outcome into three states that callers act on. Text that was
 * read goes back unchecked; a caller that cannot parse it calls SetAside itself, as Outbox::Oldest
 * does.
 */
#include "online/stored_text.hpp"

#include "platform/durable_file.hpp"
#include "platform/log.hpp"
#include "platform/set_aside.hpp"

namespace online {

StoredText ReadStoredText(const std::string& path, const std::string& what,
                          platform::Notices& notices) {
    const platform::StoredFile file = platform::ReadStoredFile(path);
    using Outcome = platform::StoredFile::Outcome;
    switch (file.outcome) {
        case Outcome::Read:
            return {StoredText::State::Read, file.text};
        case Outcome::Absent:
            return {};
        case Outcome::WrongKind:
        case Outcome::TooLarge:
            platform::Log::Write("online: " + what + ": " + file.problem);
            // Absent is returned even if the move fails, so the caller carries on as if there were
            // no file.
            SetAside(path, what, notices);
            return {};
        case Outcome::Failed:
            break;
    }
    // Reported apart from Absent so that a caller does not take the file for missing; the outbox
    // keeps such an entry's name and skips it.
    platform::Log::Write("online: " + what + " cannot be read (" + file.problem +
                         "); it is left as it is");
    return {StoredText::State::Unreadable, {}};
}

void SetAside(const std::string& path, const std::string& what, platform::Notices& notices) {
    std::string problem;
    const std::string copy = platform::MoveAside(notices, path, problem);
    // An empty name from MoveAside means the move failed, with the reason in problem.
    if (copy.empty())
        platform::Log::Write("online: " + what +
                             " cannot be used and could not be moved aside: " + problem);
    else
        platform::Log::Write("online: " + what + " cannot be used; it was moved to " + copy);
}

}  // namespace online
