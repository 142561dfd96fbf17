#include "battle/wordships_manager.hpp"

#include <algorithm>

#include "battle/layout.hpp"
#include "battle/letters_to_fire.hpp"
#include "battle/wordship.hpp"
#include "words/utf8.hpp"

using namespace platform;

std::vector<Ref<Wordship>> WordshipsManager::words;
Ref<Wordship> WordshipsManager::activeWordship;

namespace {
// Ships that went with their scene read as none; they are no ships any more.
void DropGone() {
    std::erase_if(WordshipsManager::words, [](const Ref<Wordship>& w) { return !w; });
}
}  // namespace

bool WordshipsManager::FindCharInWords(const std::string& chr) {
    DropGone();
    for (auto& ref : words) {
        Wordship* ship = ref.get();
        // A ship whose word is not wholly in the field yet cannot be read, nor targeted.
        if (!ship || !ship->InPlay() || FirstCodePoint(ship->word) != chr) continue;
        if (AllLettersOnTheirWay(engine(), *ship)) continue;
        activeWordship = ref;
        ship->ColoriseText();
        if (ship->target) ship->target->SetActive(true);
        if (ship->canvas) ship->canvas->sortingOrder = layout::world::kTargetWord;
        return true;
    }
    return false;
}

void WordshipsManager::ReleaseTarget() {
    Wordship* ship = activeWordship.get();
    activeWordship.Reset();
    if (ship && ship->target) ship->target->SetActive(false);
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
}
