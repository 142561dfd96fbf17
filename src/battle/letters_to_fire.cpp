#include "battle/letters_to_fire.hpp"

#include <algorithm>

#include "battle/shell.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"

using namespace platform;

namespace {

// Bytes of the code point that starts at `at` (a stray continuation byte is one of its own,
// as the game's letter counting has it).
std::size_t CodePointBytes(const std::string& s, std::size_t at) {
    std::size_t i = at + 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i - at;
}

// Where the letters still to fire begin in the target's word. Walked in place, with no
// copy of the word: the typing clock asks every frame.
std::size_t FiredBytes(Engine& engine, const Wordship& target) {
    const std::string& word = target.word;
    std::size_t at = 0;
    for (GameObject* obj : engine.Objects()) {
        if (at >= word.size()) break;
        auto* shell = obj->GetComponent<Shell>();
        if (!shell || obj->isDestroyed()) continue;
        const std::size_t n = CodePointBytes(word, at);
        if (shell->chr.size() == n && word.compare(at, n, shell->chr) == 0) at += n;
    }
    return at;
}

}  // namespace

bool NothingToType(Engine& engine) {
    const auto& ships = WordshipsManager::words;
    if (std::none_of(ships.begin(), ships.end(), [](const auto& ship) { return bool(ship); }))
        return true;
    const Wordship* target = WordshipsManager::activeWordship.get();
    return target && FiredBytes(engine, *target) >= target->word.size();
}

std::string LettersStillToFire(Engine& engine, const Wordship& target) {
    return target.word.substr(std::min(FiredBytes(engine, target), target.word.size()));
}

std::string NextLetterToFire(Engine& engine, const Wordship& target) {
    const std::size_t at = FiredBytes(engine, target);
    if (at >= target.word.size()) return "";
    return target.word.substr(at, CodePointBytes(target.word, at));
}
