// What a refused press looks like, seen even with the sounds off: the pressed element shakes
// and a short note shows for a moment, then goes. Shown again by each refusal; gone when the
// page is shown anew.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "platform/ui.hpp"

class RefusalCue : public platform::Component {
public:
    /// The element that shakes (it carries the animation) and the note shown meanwhile.
    platform::Ref<platform::UiAnimation> shake;
    platform::Ref<platform::GameObject> note;
    /// The note's words, set by whoever refuses (how many coins are missing).
    platform::Ref<platform::Label> noteText;
    /// How long the note stays, seconds of real time.
    float noteSeconds = 1.6f;

    /// Shakes the element and shows the note saying `text`.
    void Show(const std::string& text);
    bool showing() const { return shown_ < noteSeconds; }

    void OnAppear() override { Hide(); }
    void OnFrame() override;

private:
    void Hide();
    float shown_ = 1e9f;
};
