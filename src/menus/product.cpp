/*
 * Runs one shop entry against the stored coins, owned looks and equipped look. At the start an
 * owned look swaps its buy button for the equip button; after that each physics step reads storage
 * again, so coins spent or a look equipped through another entry show here without any message
 * between them. Buying and equipping change storage and save at once.
 */
#include "menus/product.hpp"

#include <string>

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

namespace {
// An index outside haveWordship counts as not owned and is never used to read it.
bool Owned(std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(Arg::storage.haveWordship.size()) &&
           Arg::storage.haveWordship[static_cast<std::size_t>(index)];
}
}  // namespace

void Product::OnStart() {
    if (!Owned(index)) return;
    if (buyButton) buyButton->SetActive(false);
    if (equipButton) equipButton->SetActive(true);
}

void Product::OnPhysicsStep() {
    if (equipButton) equipButton->SetActive(index != Arg::storage.indexOfMyWordships);
    const bool reach = Arg::storage.coins >= shownPrice;
    if (buyImage) buyImage->color = reach ? affordable : unaffordable;
    if (priceText) priceText->color = reach ? priceAffordable : priceUnaffordable;
}

void Product::BuyWordship(std::int32_t price) {
    if (index < 0 || index >= static_cast<std::int32_t>(Arg::storage.haveWordship.size())) return;
    // Having exactly the price is enough and leaves 0 coins; with 320 coins and a price of 500 the
    // press is refused and the note gives 180 as missing.
    if (Arg::storage.coins < price) {
        SoundManager::PlaySound(sounds::kMisfire);
        // How many coins are still missing, in the game's language.
        const std::string missing = std::to_string(std::int64_t{price} - Arg::storage.coins);
        if (refusal)
            refusal->Show(texts::Get(TextId::NotEnoughCoins, Arg::storage.language, {missing}));
        return;
    }
    SoundManager::PlaySound(sounds::kPurchase);
    Arg::storage.coins -= price;
    if (buyButton) buyButton->SetActive(false);
    if (equipButton) equipButton->SetActive(true);
    Arg::storage.haveWordship[static_cast<std::size_t>(index)] = true;
    Arg::SaveTheGame();
}

void Product::EquipWordship() {
    // The buy button covers the equip button of a look not owned; this holds even for a
    // press that reaches it some other way.
    if (!Owned(index)) return;
    SoundManager::PlaySound(sounds::kButton);
    Arg::storage.indexOfMyWordships = index;
    Arg::SaveTheGame();
}
