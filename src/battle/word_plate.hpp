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

    /// How long a miss shows on the plate, seconds of game time.
    static constexpr float kMissSeconds = 0.4f;
    platform::Color missColor{0.85f, 0.12f, 0.18f, 1};

    /// A wrong letter struck this ship: the plate flashes red and fades back to its colour.
    void ShowMiss() { missLeft_ = kMissSeconds; }
    bool showingMiss() const { return missLeft_ > 0; }

    void OnLateFrame() override;
    /// The plate's width for a word of `letters` letters, canvas pixels.
    float WidthFor(std::size_t letters) const {
        return letters > 0 ? static_cast<float>(letters) * pixelsPerLetter + padding : 0;
    }

private:
    float missLeft_ = 0;
    bool colourKnown_ = false;
    platform::Color colour_{};  ///< the plate's own colour, taken before the first flash
};
