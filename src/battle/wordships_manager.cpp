#include "battle/wordships_manager.hpp"

#include <algorithm>

#include "battle/layout.hpp"
#include "battle/letters_to_fire.hpp"
#include "battle/wordship.hpp"
#include "words/utf8.hpp"

using namespace platform;

std::vector<Ref<Wordship>> WordshipsManager::words;
Ref<Wordship> WordshipsManager::activeWordship;
Ref<Wordship> WordshipsManager::chosenWordship;

namespace {
// Ships that went with their scene read as none; they are no ships any more.
void DropGone() {
    std::erase_if(WordshipsManager::words, [](const Ref<Wordship>& w) { return !w; });
}
}  // namespace

bool WordshipsManager::FindCharInWords(const std::string& chr) {
    DropGone();
    // A letter already on its way is not the ship's next one: the key goes to the ship
    // that is still waiting for it.
    auto fits = [&](const Wordship& ship) { return NextLetterToFire(engine(), ship) == chr; };
    Wordship* found = nullptr;
    if (Wordship* chosen = chosenWordship.get(); chosen && fits(*chosen)) found = chosen;
    for (auto it = words.begin(); !found && it != words.end(); ++it)
        if (Wordship* ship = it->get(); ship && fits(*ship)) found = ship;
    if (!found) return false;
    chosenWordship.Reset();
    activeWordship.Reset(found);
    found->ColoriseText();
    if (found->target) found->target->SetActive(true);
    if (found->canvas) found->canvas->sortingOrder = layout::world::kTargetWord;
    return true;
}

void WordshipsManager::ReleaseTarget() {
    Wordship* ship = activeWordship.get();
    activeWordship.Reset();
    if (ship && ship->target) ship->target->SetActive(false);
}

void WordshipsManager::LetGo() {
    Wordship* ship = activeWordship.get();
    ReleaseTarget();
    chosenWordship.Reset();
    if (!ship) return;
    ship->ShowAsTarget(false);
}

void WordshipsManager::Choose(Wordship& ship) {
    LetGo();
    chosenWordship.Reset(&ship);
}

bool WordshipsManager::FindEnableWordships() {
    DropGone();
    return !words.empty();
}

void WordshipsManager::DestroyAllWordships() {
    DropGone();
    // Each call removes its own ship; walk a copy from the last to the first.
    const std::vector<Ref<Wordship>> ships = words;
    for (auto it = ships.rbegin(); it != ships.rend(); ++it)
        if (Wordship* ship = it->get()) ship->DestroyWordship(Wordship::Fate::Crashed);
}

void WordshipsManager::Register(Wordship& ship) {
    if (std::find(words.begin(), words.end(), &ship) == words.end()) words.emplace_back(&ship);
}

void WordshipsManager::Unregister(Wordship& ship) {
    std::erase_if(words, [&](const Ref<Wordship>& w) { return w == &ship || !w; });
}

void WordshipsManager::Clear() {
    words.clear();
    activeWordship.Reset();
    chosenWordship.Reset();
}
