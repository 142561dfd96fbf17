#include "battle/letters_to_fire.hpp"

#include <algorithm>
#include <limits>

#include "battle/layout.hpp"
#include "battle/shell.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "words/utf8.hpp"

using namespace platform;

namespace {

// Bytes of the code point that starts at `at` (a stray continuation byte is one of its own,
// as the game's letter counting has it).
std::size_t CodePointBytes(const std::string& s, std::size_t at) {
    std::size_t i = at + 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i - at;
}

// Where the letters still to fire begin in the ship's word. Walked in place, with no copy
// of the word, over the shells only, in the order they were made: the typing clock asks
// every frame. `withChoosing`: shells that have not chosen their ship yet count for the
// target.
std::size_t FiredBytes(Engine& engine, const Wordship& ship, bool withChoosing = true) {
    const std::string& word = ship.word;
    const bool isTarget = WordshipsManager::activeWordship.get() == &ship;
    std::size_t at = 0;
    for (Shell* shell : Shell::Created(engine)) {
        if (at >= word.size()) break;
        // Asked of the shell itself first: most shells fly elsewhere.
        const bool flyingThere =
            shell->FliesTo(ship) || (withChoosing && isTarget && shell->choosing());
        if (!flyingThere || &shell->engine() != &engine || shell->gameObject().isDestroyed())
            continue;
        const std::size_t n = CodePointBytes(word, at);
        if (shell->chr.size() == n && word.compare(at, n, shell->chr) == 0) at += n;
    }
    return at;
}

}  // namespace

bool NothingToType(Engine& engine) {
    const auto& ships = WordshipsManager::words;
    return std::none_of(ships.begin(), ships.end(), [&](const auto& ref) {
        Wordship* ship = ref.get();
        return ship && ship->InPlay() && FiredBytes(engine, *ship) < ship->word.size();
    });
}

std::string NextLetterToFire(Engine& engine, const Wordship& ship) {
    const std::size_t at = FiredBytes(engine, ship);
    if (at >= ship.word.size()) return "";
    return ship.word.substr(at, CodePointBytes(ship.word, at));
}

std::size_t LettersOnTheirWay(Engine& engine, const Wordship& ship) {
    return CodePointCount(ship.word.substr(0, FiredBytes(engine, ship)));
}

bool AllLettersOnTheirWay(Engine& engine, const Wordship& ship) {
    return FiredBytes(engine, ship, /*withChoosing=*/false) >= ship.word.size();
}

std::string NextLetterToType(Engine& engine, bool waitForLanding) {
    if (Wordship* target = WordshipsManager::activeWordship.get())
        return NextLetterToFire(engine, *target);
    for (Shell* shell : Shell::Created(engine)) {
        if (&shell->engine() != &engine || shell->gameObject().isDestroyed()) continue;
        if (shell->choosing() || waitForLanding) return "";
    }
    Wordship* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& ref : WordshipsManager::words) {
        Wordship* ship = ref.get();
        if (!ship || !ship->InPlay() || ship->word.empty() || AllLettersOnTheirWay(engine, *ship))
            continue;
        const float d = (ship->transform().position().xy() - layout::kBasePoint).Length();
        if (d < best) {
            best = d;
            closest = ship;
        }
    }
    return closest ? FirstCodePoint(closest->word) : "";
}
