// The player's own word lists on the word-lists page, after the four built-in ones: one
// row per list of the current language, its name and size, a mark when chosen and a delete
// button that asks once more before it deletes. Rebuilt each time the page shows and after
// an import.
#pragma once

#include <string>

#include "platform/engine.hpp"

class PlayerListsPanel : public platform::Component {
public:
    /// Rows of this height, one under the other from the panel's top.
    static constexpr float kRowHeight = 110;
    static constexpr float kRowStep = 124;
    static constexpr int kMaxRows = 3;

    void OnAppear() override;
    void Rebuild();
    /// Every panel of the scene is rebuilt (a list was added or removed).
    static void RebuildAll(platform::Engine& engine);

private:
    std::string DataDir();
};
