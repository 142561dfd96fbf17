// A tap on the battle field: the ship tapped (its body or its word) is chosen for the next
// key of its next letter, and the target is let go. It sits on a full-screen element under
// the display and the keyboard, which take their own taps first.
#pragma once

#include "platform/object.hpp"
#include "platform/render.hpp"

class Wordship;

class ShipTap : public platform::Component {
public:
    /// How far from a ship's body or its word a tap still means that ship, world units.
    static constexpr float kReach = 0.75f;

    platform::Ref<platform::Camera> camera;
    /// Taps count only while the keyboard shows (not paused, battle not over).
    platform::Ref<platform::GameObject> keyboard;

    /// The tap that has just ended on the field (where its press began).
    void Tap();
};

/// The ship nearest to `at` (world) within `ShipTap::kReach` of its body or its word; none
/// when no ship is that close.
Wordship* ShipNear(platform::Vec2 at);
