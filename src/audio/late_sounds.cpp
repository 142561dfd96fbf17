/*
 * Keeps one process-wide map from folder to state. It holds only folders on their way or lost:
 * arriving erases the entry, so a clip under no listed folder counts as here.
 */
#include "audio/late_sounds.hpp"

#include <map>

#include "platform/log.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

namespace late_sounds {
namespace {
std::map<std::string, State>& Folders() {
    static std::map<std::string, State> folders;
    return folders;
}
}  // namespace

void OnTheWay(const std::string& folder) { Folders()[folder] = State::OnTheWay; }

void Arrived(const std::string& folder) { Folders().erase(folder); }

void Lost(const std::string& folder, const std::string& why) {
    Folders()[folder] = State::Lost;
    // The log may be read by the player: in Russian for a Russian game, else in English.
    platform::Log::Write(std::string(texts::Get(TextId::SoundsNotLoaded, Arg::storage.language)) +
                         folder + " (" + why + ")");
}

State StateOf(const std::string& clipPath) {
    // The slash test stops a folder from claiming a sibling with a longer name: "GameSounds/Music"
    // covers "GameSounds/Music/mus1" but not "GameSounds/Music2/mus1".
    for (const auto& [folder, state] : Folders())
        if (clipPath.size() > folder.size() && clipPath.compare(0, folder.size(), folder) == 0 &&
            clipPath[folder.size()] == '/')
            return state;
    return State::Here;
}

void Reset() { Folders().clear(); }

}  // namespace late_sounds
