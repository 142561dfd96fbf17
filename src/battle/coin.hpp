// The coin pop-up every destroyed ship leaves: it pays the current coin level into the
// coins earned in this battle and shows how much.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"

class Coin : public platform::Component {
public:
    platform::Label* text = nullptr;  ///< the pop-up's own label

    void OnStart() override;
};
