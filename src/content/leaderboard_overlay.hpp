// The local leaderboard screen: an overlay listing the best waves submitted to the game's
// best-wave leaderboard with their dates. It opens when the game services are asked for
// the leaderboard screen and closes with its back button or Escape.
#pragma once

#include <vector>

#include "platform/engine.hpp"
#include "platform/ui.hpp"

class LeaderboardOverlay : public platform::Component {
public:
    /// Rows shown at most (the best results).
    static constexpr int kRows = 10;

    /// The overlay's canvas, hidden while closed.
    platform::Ref<platform::GameObject> screen;
    /// Shown instead of the rows when nothing has been submitted yet.
    platform::Ref<platform::GameObject> emptyNote;
    struct Row {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::Label> rank;
        platform::Ref<platform::Label> wave;
        platform::Ref<platform::Label> mode;  ///< the level or the endless battle
        platform::Ref<platform::Label> date;
    };
    std::vector<Row> rows;

    /// Opens the overlay once the services have been asked for it.
    void OnFrame() override;
    void Open();
    void Close();
};

/// Adds the overlay (closed) to the scene being built; a scene that can show the
/// leaderboard calls it.
void AddLeaderboardOverlay(platform::Engine& engine);
