// A banner at the top of the screen that tells the player, once per session, that progress
// is not being kept: a stored file could not be read (and is left alone), or a save could
// not be written; and each time a stored file could not all be read, where the copy kept
// of it is. The menu and the battle both carry one; whichever scene is up when a
// notice is raised shows it, in the player's language.
#pragma once

#include <string>

#include "platform/engine.hpp"
#include "platform/notices.hpp"
#include "platform/ui.hpp"
#include "state/language.hpp"

class StorageNotice : public platform::Component {
public:
    /// How long a notice stays up, in seconds of real time (pause does not stretch it).
    static constexpr float kSeconds = 7;

    /// The banner, hidden while nothing is shown.
    platform::Ref<platform::GameObject> banner;
    platform::Ref<platform::Label> label;

    /// The notice's text: Russian in Russian, else English. A copy kept aside is told with
    /// where the last one of `notices` is.
    static std::string TextOf(platform::Notice notice, const Language& language,
                              const platform::Notices& notices);

    void OnStart() override;
    void OnFrame() override;

private:
    float shownFor_ = -1;  ///< seconds the current notice has been up; negative: none
};

/// Adds the notice banner to the scene being built.
void AddStorageNotice(platform::Engine& engine);
