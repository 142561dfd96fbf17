// The mode carousel: one page of mode buttons shown at a time, stepped with arrows that
// wrap around at both ends.
#pragma once

#include <vector>

#include "platform/object.hpp"

class ChangeMode : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> modeButtons;

    /// Hides every page and shows page `i`.
    void OpenButtons(int i);
    void Left();
    void Right();
    /// The page shown.
    int page() const { return k; }

private:
    int k = 0;  // the page shown
};
