// The on-screen keyboard's panel: every key fires a shell carrying its letter from the base.
#pragma once

#include <string>

#include "platform/engine.hpp"

class WordshipsManager;

class AttackBoard : public platform::Component {
public:
    platform::Template shell;
    /// The base: shells start where it stands.
    platform::Ref<platform::GameObject> defender;
    /// The ship registry every shell fired picks its target from.
    platform::Ref<WordshipsManager> registry;

    /// The panel takes the saved keyboard width.
    void OnStart() override;
    /// Backspace lets the target go.
    void OnKey(const platform::KeyPress& key) override;
    /// Fires a shell carrying `c`, one letter.
    void Shoot(const std::string& c);
    /// The player lets the target go (recorded for the battle's replay).
    void Release();
};
