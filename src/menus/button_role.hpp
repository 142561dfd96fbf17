// What a button is for, for whoever drives the game without a finger (the built-in
// player): it finds the buttons it taps by this component, never by their names.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

class ButtonRole : public platform::Component {
public:
    enum class Kind : std::uint8_t {
        PlayTab,   ///< opens the play tab of the menu
        NextMode,  ///< turns the mode carousel one page on
        Endless,   ///< starts an endless battle
        Restart,   ///< plays the battle just ended again
        MainMenu,  ///< leaves the ended battle for the menu
        Stats,     ///< opens the typing statistics
    };
    Kind kind = Kind::PlayTab;
};
