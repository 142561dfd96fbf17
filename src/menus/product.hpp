// A shop entry for one ship look: a buy button over an equip button in the same place.
// Buying reveals the equip button; the equipped look's entry shows none.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

class Product : public platform::Component {
public:
    /// The look's number, 0 to 5.
    std::int32_t index = 0;
    platform::Ref<platform::GameObject> buyButton;
    platform::Ref<platform::GameObject> equipButton;

    void OnStart() override;
    /// Shows the equip button exactly when this look is not the equipped one.
    void OnPhysicsStep() override;
    void BuyWordship(std::int32_t price);
    /// Equips the look; a look not owned stays unequipped.
    void EquipWordship();
};
