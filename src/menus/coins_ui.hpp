// The coin display: the coins owned, followed by "$", on its own label.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"

class CoinsUI : public platform::Component {
public:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    platform::Ref<platform::Label> t;
};
