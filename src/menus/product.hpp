// A shop entry for one ship look: a buy button over an equip button in the same place.
// Buying reveals the equip button; the equipped look's entry shows none. A price above the
// player's coins looks out of reach, and a press on it is refused visibly.
#pragma once

#include <cstdint>

#include "menus/refusal_cue.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

class Product : public platform::Component {
public:
    /// The look's number, 0 to 5.
    std::int32_t index = 0;
    platform::Ref<platform::GameObject> buyButton;
    platform::Ref<platform::GameObject> equipButton;
    /// The price on the buy button, for its look (what a press costs is BuyWordship's).
    std::int32_t shownPrice = 0;
    platform::Ref<platform::Image> buyImage;
    platform::Ref<platform::Label> priceText;
    platform::Ref<RefusalCue> refusal;
    platform::Color affordable{1, 1, 1, 1}, unaffordable{0.3f, 0.3f, 0.36f, 1};
    platform::Color priceAffordable{1, 1, 1, 1}, priceUnaffordable{1, 0.5f, 0.5f, 1};

    void OnStart() override;
    /// Shows the equip button exactly when this look is not the equipped one, and the buy
    /// button in or out of reach of the player's coins.
    void OnPhysicsStep() override;
    void BuyWordship(std::int32_t price);
    /// Equips the look; a look not owned stays unequipped.
    void EquipWordship();
};
