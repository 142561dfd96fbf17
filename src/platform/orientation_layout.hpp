// An element laid out one way in portrait and another in landscape (screen_shape.hpp). It
// takes the placement of the current orientation when created and again whenever the
// screen changes shape, so that turning a phone or resizing a window re-lays the screen at
// once, in the middle of a battle too.
#pragma once

#include <functional>

#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace platform {

class OrientationLayout : public Component {
public:
    struct Placement {
        Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
        Vec2 size{100, 100}, offset{};
        float scale = 1;  ///< the element's local scale (it scales its children too)
    };
    /// The element's placement as it stands (its portrait placement, typically).
    static Placement Of(const RectTransform& rt, float scale = 1);

    Placement portrait, landscape;
    /// Runs after each placement, with whether it was the landscape one.
    std::function<void(bool landscape)> onLaidOut;

    void OnCreate() override { Apply(); }
    void OnFrame() override;
    void Apply();

private:
    unsigned laidOutFor_ = 0;
    bool laidOut_ = false;
};

}  // namespace platform
