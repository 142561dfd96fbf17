// A shell carrying one letter. Before its first step it picks a target when there is none
// (or misfires) and keeps to that ship; then it homes on it and, on touching it, either
// takes a letter off (a hit, the streak grows) or not (a miss, the streak is lost). Once
// every letter the target has left is on its way, the target is let go, so that the next
// key starts another word while these shells finish the first.
#pragma once

#include <string>
#include <vector>

#include "coach/typing_meter.hpp"
#include "platform/engine.hpp"

class WordshipsManager;
class Wordship;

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

    Shell() = default;
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnContactBegin(platform::GameObject& other) override;
    /// A shell that goes without reaching its target found no ship for its key.
    void OnDestroy() override;

    /// The ship it flies to; none before its start, and once that ship is gone.
    Wordship* target() const { return target_.get(); }
    /// Whether it flies to `ship` (cheaper than asking for its target).
    bool FliesTo(const Wordship& ship) const { return target_.Is(&ship); }
    /// True until its start handler has run (it has not chosen its ship yet).
    bool choosing() const { return !started(); }

    /// The shells of `engine` created and not yet freed, in the order their objects were
    /// made (the engine's object order), kept in its game session: what flies to a ship is
    /// read from here rather than from a walk over every object.
    static const std::vector<Shell*>& Created(platform::Engine& engine);

private:
    platform::Ref<Wordship> target_;
};
