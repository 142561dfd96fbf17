// The object that holds the game state in the start-up scene: creating it loads the save
// record, before any start handler of that scene runs.
#pragma once

#include "platform/engine.hpp"
#include "state/arg.hpp"

class ArgHolder : public platform::Component {
public:
    // The record is read from the current engine's preferences store.
    void OnCreate() override { Arg::LoadTheGame(); }
};
