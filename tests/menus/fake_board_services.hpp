// Game services with online boards made up by the test: each board's window shows the view
// the test set for it (or `otherwise`), and every ask for a board is written down. This
// device's own boards work as the local services' do.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services.hpp"

class FakeBoardServices : public platform::LocalGameServices {
public:
    using LocalGameServices::LocalGameServices;

    struct Ask {
        std::string board;
        platform::BoardWindow window;
        bool operator==(const Ask&) const = default;
    };
    std::vector<Ask> asks;
    std::map<std::pair<std::string, platform::BoardWindow>, platform::BoardView> views;
    platform::BoardView otherwise{.source = platform::BoardView::Source::Loading};
    mutable int reads = 0;

    void RequestBoard(const std::string& board, platform::BoardWindow window) override {
        asks.push_back({board, window});
    }
    platform::BoardView Board(const std::string& board,
                              platform::BoardWindow window) const override {
        ++reads;
        const auto it = views.find({board, window});
        return it == views.end() ? otherwise : it->second;
    }
};
