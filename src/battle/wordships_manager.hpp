// The ship registry: the live ships in order of appearance and the active target, the ship
// the player's shells fly to. Process-wide: it outlives scenes, and its entries are
// handles that read as none once their ship is gone.
#pragma once

#include <string>
#include <vector>

#include "platform/object.hpp"

class Wordship;

class WordshipsManager : public platform::Component {
public:
    static std::vector<platform::Ref<Wordship>> words;
    static platform::Ref<Wordship> activeWordship;

    /// The first ship whose word starts with `chr` becomes the target: orange word, marker
    /// shown, label drawn above the others. A ship whose letters are all on their way
    /// already is passed over, and so is one not in play yet (its word not wholly in the
    /// field). False (and no target) when none matches.
    bool FindCharInWords(const std::string& chr);
    /// The target stops being one (its marker goes); the shells flying to it fly on.
    static void ReleaseTarget();
    /// True while the registry holds a ship.
    bool FindEnableWordships();
    /// Destroys every registered ship, the last first; they pay no coins.
    static void DestroyAllWordships();

    static void Register(Wordship& ship);
    static void Unregister(Wordship& ship);
    /// Forgets every ship and the target (a battle left before its end).
    static void Clear();
    /// Back to the state at process start.
    static void ResetStatics() { Clear(); }
};
