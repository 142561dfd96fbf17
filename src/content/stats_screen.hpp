// The typing statistics screen of the current language: the keyboard heatmap with the
// figures of a tapped key, the five weakest letters and the ten most-missed words, speed
// and accuracy over the last 50 battles, the totals, and "Reset statistics" behind a
// confirmation. An overlay over the scene, opened from the home page and from the panel
// that ends a battle, closed with its back button or Escape. Built afresh each time it
// opens, so it always shows the statistics as they are.
#pragma once

#include <string>

#include "platform/engine.hpp"
#include "platform/ui.hpp"

class StatsScreen : public platform::Component {
public:
    /// Battles on the chart at most.
    static constexpr std::size_t kChartBattles = 50;

    /// The overlay's canvas, hidden while closed.
    platform::Ref<platform::GameObject> screen;

    void Open();
    void Close();
    /// Shows the figures of `letter`'s key under the heatmap and marks the key.
    void ShowKey(const std::string& letter);
    /// Asks whether to reset; ConfirmReset does it.
    void AskReset();
    void ConfirmReset();
    void CancelReset();

    bool isOpen() const;
    /// Lays the screen out again when the window turns or is resized while it is open.
    void OnFrame() override;

private:
    void Build();
    platform::Ref<platform::GameObject> content_;
    platform::Ref<platform::Label> keyDetail_;
    platform::Ref<platform::GameObject> heatmap_;
    platform::Ref<platform::GameObject> confirm_;
    unsigned builtForShape_ = 0;  ///< the screen shape's changes() when it was built
};

/// Adds the screen (closed) to the scene being built.
StatsScreen& AddStatsScreen(platform::Engine& engine);
