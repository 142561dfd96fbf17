// Marks its object so that loading another scene does not destroy it (the sound manager
// and the music players it owns live through every scene change).
#pragma once

#include "platform/engine.hpp"

class KeepAcrossScenes : public platform::Component {
public:
    void OnStart() override { engine().KeepAcrossScenes(gameObject()); }
};
