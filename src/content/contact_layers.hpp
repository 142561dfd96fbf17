// Which trigger areas of the battle can meet. Only two kinds of pair matter to the rules:
// a shell reaching a ship, and a ship reaching the base. Every other pair (ship and ship,
// shell and shell, shell and base) is filtered out before the physics makes a contact of it.
#pragma once

#include <cstdint>

#include "platform/physics.hpp"

namespace contact_layers {

constexpr std::uint16_t kShip = 1u << 0;
constexpr std::uint16_t kShell = 1u << 1;
constexpr std::uint16_t kBase = 1u << 2;

inline void MakeShip(platform::Collider2D& area) {
    area.category = kShip;
    area.mask = kShell | kBase;
}
inline void MakeShell(platform::Collider2D& area) {
    area.category = kShell;
    area.mask = kShip;
}
inline void MakeBase(platform::Collider2D& area) {
    area.category = kBase;
    area.mask = kShip;
}

}  // namespace contact_layers
