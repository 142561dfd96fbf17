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
    /// The ship the player tapped: the next key of its next letter targets it, whichever
    /// ship comes first with that letter.
    static platform::Ref<Wordship> chosenWordship;

    /// The ship chosen by a tap, when `chr` is its next letter to fire; else the first ship
    /// whose next letter to fire (its first, when no shell flies to it) is `chr` becomes
    /// the target: orange word, marker shown, label drawn above the others. A ship whose
    /// letters are all on their way already is passed over. False (and no target) when
    /// none matches.
    bool FindCharInWords(const std::string& chr);
    /// The target stops being one (its marker goes); the shells flying to it fly on.
    static void ReleaseTarget();
    /// The player lets the target go (Backspace): it looks like any other ship again, the
    /// shells flying to it fly on, and the next key chooses afresh.
    static void LetGo();
    /// A tap on `ship`: the target is let go and `ship` is chosen for the next key.
    static void Choose(Wordship& ship);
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
