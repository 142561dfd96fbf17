// A shell carrying one letter. Before its first step it picks a target when there is none
// (or misfires); then it homes on the target and, on touching it, either takes a letter
// off (a hit, the streak grows) or not (a miss, the streak is lost).
#pragma once

#include <string>

#include "coach/typing_meter.hpp"
#include "platform/engine.hpp"

class WordshipsManager;

class Shell : public platform::Component {
public:
    static constexpr float kSpeed = 8;  ///< world units per second

    std::string chr;  ///< the letter it carries
    platform::Template miss;
    platform::Template hit;
    /// The key that fired it, told how the shell ends.
    StrokeId stroke;
    /// The battle's ship registry, handed over by the board that fired the shell. Without
    /// one, a shell that finds no target misfires.
    platform::Ref<WordshipsManager> registry;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::GameObject& other) override;
    /// A shell that goes without reaching its target found no ship for its key.
    void OnDestroy() override;
};
