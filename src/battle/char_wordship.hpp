// A ship that carries one letter of the language's letter list, whatever dictionary is
// chosen, and flies at 0.6 of the ordinary speed.
#pragma once

#include "battle/wordship.hpp"

class CharWordship : public Wordship {
public:
    void OnAppear() override;
    void OnPhysicsStep() override;
};
