// The ship registry: the live ships in order of appearance and the active target, the ship
// the player's shells fly to. Process-wide: it outlives scenes, and its entries are
// handles that read as none once their ship is gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.hpp"

class Wordship;

class WordshipsManager : public platform::Component {
public:
    static std::vector<platform::Ref<Wordship>> words;
    static platform::Ref<Wordship> activeWordship;
    /// The ship the player tapped: the next key of its next letter targets it, whichever
    /// ship comes first with that letter. A part of the game session (none without an
    /// engine).
    static platform::Ref<Wordship>& ChosenWordship();

    /// The ship chosen by a tap, when `chr` is its next letter to fire; else the first ship
    /// whose next letter to fire (its first, when no shell flies to it) is `chr` becomes
    /// the target: orange word, marker shown, label drawn above the others. A ship whose
    /// letters are all on their way already is passed over, and so is one not in play yet
    /// (its word not wholly in the field). False (and no target) when none matches.
    bool FindCharInWords(const std::string& chr);
    /// The target stops being one (its marker goes); the shells flying to it fly on.
    static void ReleaseTarget();
    /// The player lets the target go (Backspace): it looks like any other ship again, the
    /// shells flying to it fly on, and the next key chooses afresh.
    static void LetGo();
    /// A tap on `ship`: the target is let go and `ship` is chosen for the next key.
    static void Choose(Wordship& ship);
    /// `ship`'s place among the live ships, in order of appearance (what a replay names).
    static std::uint32_t PlaceOf(const Wordship& ship);
    /// The live ship at `place`; none past the last.
    static Wordship* AtPlace(std::uint32_t place);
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
