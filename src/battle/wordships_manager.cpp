#include "battle/wordships_manager.hpp"

#include <algorithm>

#include "battle/layout.hpp"
#include "battle/letters_to_fire.hpp"
#include "battle/wordship.hpp"
#include "platform/engine.hpp"
#include "state/game_session.hpp"
#include "words/utf8.hpp"

using namespace platform;

std::vector<Ref<Wordship>> WordshipsManager::words;
Ref<Wordship> WordshipsManager::activeWordship;

namespace {
struct Chosen {
    Ref<Wordship> ship;
};
}  // namespace

Ref<Wordship>& WordshipsManager::ChosenWordship() { return GameSession::Part<Chosen>().ship; }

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
    // A ship whose word is not wholly in the field yet cannot be read, nor targeted.
    auto fits = [&](Wordship& ship) {
        return ship.InPlay() && NextLetterToFire(engine(), ship) == chr;
    };
    Wordship* found = nullptr;
    Ref<Wordship>& chosenWordship = ChosenWordship();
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
    // The raw pointer is taken before the handle is cleared, as it is the only way left to reach
    // the marker.
    activeWordship.Reset();
    if (ship && ship->target) ship->target->SetActive(false);
}

void WordshipsManager::LetGo() {
    Wordship* ship = activeWordship.get();
    ReleaseTarget();
    ChosenWordship().Reset();
    if (!ship) return;
    ship->ShowAsTarget(false);
}

void WordshipsManager::Choose(Wordship& ship) {
    LetGo();
    ChosenWordship().Reset(&ship);
}

std::uint32_t WordshipsManager::PlaceOf(const Wordship& ship) {
    std::uint32_t place = 0;
    for (const auto& ref : words) {
        if (ref.get() == &ship) return place;
        if (ref) ++place;
    }
    return place;
}

Wordship* WordshipsManager::AtPlace(std::uint32_t place) {
    for (const auto& ref : words)
        if (Wordship* ship = ref.get(); ship && place-- == 0) return ship;
    return nullptr;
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
    // Registering a ship twice keeps its first place in the order.
    if (std::find(words.begin(), words.end(), &ship) == words.end()) words.emplace_back(&ship);
}

void WordshipsManager::Unregister(Wordship& ship) {
    // Stale handles are swept out along with the ship.
    std::erase_if(words, [&](const Ref<Wordship>& w) { return w == &ship || !w; });
}

void WordshipsManager::Clear() {
    words.clear();
    activeWordship.Reset();
    if (Engine::HasCurrent()) ChosenWordship().Reset();
}
