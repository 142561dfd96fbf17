// The coin pop-up a ship shot down leaves: it shows the coins the ship paid.
#pragma once

#include <cstdint>

#include "platform/object.hpp"
#include "platform/ui.hpp"

class Coin : public platform::Component {
public:
    platform::Ref<platform::Label> text;  ///< the pop-up's own label
    std::int32_t amount = 0;          ///< the coins paid, set by the ship that left it

    void OnStart() override;
};
