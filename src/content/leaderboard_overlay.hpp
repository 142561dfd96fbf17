// The leaderboard screen: an overlay that opens when the game services are asked for the
// leaderboard screen and closes with its back button or Escape. Without an online service
// it lists this device's best waves across the modes with their dates. With one it shows
// one online board (the mode the scene has chosen, the words' language and built-in list)
// in the window of its tab, asked for when it opens, when the tab or the mode changes and
// every kRefreshSeconds while open; it reads the service's latest view each frame and
// changes the screen only when that view did, so a still board costs no drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/board_card.hpp"
#include "platform/engine.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"

class LeaderboardOverlay : public platform::Component {
public:
    /// Rows shown at most (the best results).
    static constexpr int kRows = 10;
    /// Real seconds between two asks for the board shown while the screen stays open.
    static constexpr double kRefreshSeconds = 30;

    /// The overlay's canvas, hidden while closed.
    platform::Ref<platform::GameObject> screen;
    /// This device's board: its card, its note for no results, its rows.
    platform::Ref<platform::GameObject> localCard;
    platform::Ref<platform::GameObject> emptyNote;
    struct Row {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::Label> rank;
        platform::Ref<platform::Label> wave;
        platform::Ref<platform::Label> mode;  ///< the level or the endless battle
        platform::Ref<platform::Label> date;
    };
    std::vector<Row> rows;
    /// The online board's card.
    BoardCard boardCard;

    /// The mode the scene has chosen (board_lines: 0…5 the levels, 6 the endless battle),
    /// asked each time the screen opens; unset: the last battle's mode.
    std::function<int()> chosenMode;
    /// The wall clock, seconds since 1970 (the time to a window's reset); replaceable for
    /// tests.
    std::function<std::int64_t()> clock;

    /// Opens the overlay once the services have been asked for it; while open, follows the
    /// service's view of the board shown.
    void OnFrame() override;
    void Open();
    void Close();
    /// The online board's tab: asks for that window and shows it.
    void ShowWindow(platform::BoardWindow window);
    /// The online board of the mode `step` away (wrapping around), in the same window.
    void StepMode(int step);

    bool open() const;
    int mode() const { return mode_; }
    platform::BoardWindow window() const { return window_; }
    /// The key of the online board shown.
    std::string board() const;

private:
    void Ask();
    /// Shows the service's view of the board when it differs from the one shown (always
    /// with `force`).
    void Follow(bool force);
    /// What the board's card shows of `view`, the view of board `key`.
    BoardCard::Content ContentOf(const platform::BoardView& view, const std::string& key,
                                 const std::string& reset);
    void ShowLocal();
    std::int64_t Now() const;

    bool online_ = false;  ///< the screen shows an online board, not this device's list
    int mode_ = 0;
    platform::BoardWindow window_ = platform::BoardWindow::Daily;
    std::string language_ = "rus";
    int list_ = 1;
    double askedAt_ = 0;  ///< real time of the last ask
    platform::BoardView shown_;
    bool anyShown_ = false;
    std::string shownReset_;
    /// The last view of a board that had rows, kept on screen while it is asked for again.
    platform::BoardView kept_;
    std::string keptBoard_;
    platform::BoardWindow keptWindow_ = platform::BoardWindow::Daily;
};

/// Adds the overlay (closed) to the scene being built; a scene that can show the
/// leaderboard calls it. The scene may set the overlay's `chosenMode`.
LeaderboardOverlay& AddLeaderboardOverlay(platform::Engine& engine);
