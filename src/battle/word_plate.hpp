// The dark plate behind a ship's word: as wide as the word it carries, so the word reads
// well over any background; gone with the last letter.
#pragma once

#include <cstddef>

#include "platform/object.hpp"
#include "platform/ui.hpp"

class WordPlate : public platform::Component {
public:
    platform::Ref<platform::Label> label;  ///< the word on this plate (same ship)
    float pixelsPerLetter = 24;
    float padding = 28;
    /// The plate's opacity while it carries letters.
    float alpha = 0.85f;

    void OnLateFrame() override;
    /// The plate's width for a word of `letters` letters, canvas pixels.
    float WidthFor(std::size_t letters) const {
        return letters > 0 ? static_cast<float>(letters) * pixelsPerLetter + padding : 0;
    }
};
