// Fits the battle field (battle/battle_field) into the room the screen leaves for it: the
// whole field, as large as it fits between the lower edge of the display's band and the top
// edge of the on-screen keyboard (the screen's bottom while the keyboard is not shown),
// centred across, its lower edge on the keyboard (with the keys folded away, high enough
// above the screen's edge that the base shows whole). A wider room shows more sky at the sides,
// a taller one more sky above; the battle itself is the same. Only the drawing depends on
// it: it sets the camera's scale and height every frame, after the layout has followed the
// screen's shape, and the rules never read what the camera shows.
#pragma once

#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"

class FieldView : public platform::Component {
public:
    /// The display's band across the top of the screen.
    platform::Ref<platform::GameObject> band;
    /// The on-screen keyboard's panel.
    platform::Ref<platform::GameObject> keyboard;

    void OnStart() override;
    void OnLateFrame() override { Fit(); }

    /// The screen canvas rectangle the field is fitted into now (reference pixels).
    platform::Rect Room() const;

private:
    void Fit();
    /// Where the camera rests (the camera shake moves it around this point).
    platform::Vec3 rest_{};
};
