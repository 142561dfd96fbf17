// Shows the equipped ship look on its object (a sprite in the world or a UI image).
#pragma once

#include <array>
#include <string>

#include "platform/object.hpp"

class ChangeSkin : public platform::Component {
public:
    /// The pictures of the six looks, in look order.
    std::array<std::string, 6> spr{"player_ship_0", "player_ship_1", "player_ship_2",
                                   "player_ship_3", "player_ship_4", "player_ship_5"};

    void OnStart() override;
};
