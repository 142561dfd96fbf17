// The card of the leaderboard screen that shows one online board: which board it is with
// arrows to the other modes, tabs for its windows and the time to the next reset, the top
// rows, the player with their neighbours when they are not among them, and the player's
// runs still waiting or refused. In landscape the top rows take a column of their own.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"

struct BoardCard {
    static constexpr int kTopRows = 10;
    static constexpr int kNearRows = 3;

    struct Row {
        platform::Ref<platform::GameObject> root;
        platform::Ref<platform::Image> stripe;
        platform::Ref<platform::Label> rank, name, wave, date;
    };
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Label> boardName, resetLine, note, runs;
    platform::Ref<platform::GameObject> offline;              ///< "Offline — this device's board"
    std::array<platform::Ref<platform::GameObject>, 3> tabs;  ///< by BoardWindow
    std::vector<Row> top, near;
    platform::Ref<platform::GameObject> nearPart;

    /// What the card shows.
    struct Content {
        std::string boardName;
        platform::BoardWindow window = platform::BoardWindow::Daily;
        bool offline = false;
        std::string resetLine;  ///< empty: none
        std::string note;       ///< over the empty rows ("Loading the board…"); empty: none
        std::vector<platform::BoardRow> top, near;
        std::string runs;  ///< empty: none
    };
    void Show(const Content& content);
};

struct BoardCardActions {
    std::function<void(int step)> stepMode;  ///< -1: the mode before, +1: the next one
    std::function<void(platform::BoardWindow)> showWindow;
    std::function<void()> close;
};

/// Builds the card (hidden) on the leaderboard screen's canvas.
BoardCard BuildBoardCard(platform::GameObject& screen, BoardCardActions actions);
