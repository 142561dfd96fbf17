#include "battle/letters_to_fire.hpp"

#include <algorithm>

#include "battle/shell.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "words/utf8.hpp"

using namespace platform;

bool NothingToType(Engine& engine) {
    const auto& ships = WordshipsManager::words;
    if (std::none_of(ships.begin(), ships.end(), [](const auto& ship) { return bool(ship); }))
        return true;
    const Wordship* target = WordshipsManager::activeWordship.get();
    return target && LettersStillToFire(engine, *target).empty();
}

std::string LettersStillToFire(Engine& engine, const Wordship& target) {
    std::string rest = target.word;
    for (GameObject* obj : engine.Objects()) {
        if (rest.empty()) break;
        auto* shell = obj->GetComponent<Shell>();
        if (shell && !obj->isDestroyed() && shell->chr == FirstCodePoint(rest))
            rest = DropCodePoints(rest, 1);
    }
    return rest;
}
