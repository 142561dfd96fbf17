// A shell carrying one letter. Before its first step it picks a target when there is none
// (or misfires); then it homes on the target and, on touching it, either takes a letter
// off (a hit, the streak grows) or not (a miss, the streak is lost).
#pragma once

#include <string>

#include "platform/engine.hpp"

class Shell : public platform::Component {
public:
    static constexpr float kSpeed = 8;  ///< world units per second

    std::string chr;  ///< the letter it carries
    platform::Template miss;
    platform::Template hit;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::GameObject& other) override;
};
