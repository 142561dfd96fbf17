// The mark on a level button that the player has cleared that level; it is read from the
// stored cleared levels each time the button shows.
#pragma once

#include "platform/object.hpp"

class ClearedMark : public platform::Component {
public:
    int level = 0;
    platform::Ref<platform::GameObject> mark;

    void OnAppear() override;
};
