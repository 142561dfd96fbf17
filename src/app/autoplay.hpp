// The built-in player: from the start-up scene it goes to the menu, presses a level
// button and types through the on-screen keys, as a finger would (pointer events at the
// keys' places). It follows the target the game chose, letter by letter, at a set rate of
// keys per second; with probability 1 - accuracy it presses a wrong letter instead. After a
// wait with nothing to type it takes one interval before the next key, as a typist would.
#pragma once

#include <vector>

#include "app/options.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"

class LosePanelUI;

class Autoplayer : public platform::Component {
public:
    int level = 1;
    bool endless = false;
    bool training = false;
    double cps = 4;
    double accuracy = 0.95;
    AfterGameOver afterGameOver = AfterGameOver::Stop;
    /// Letters it always presses a neighbour key for first; the next try is right.
    std::vector<std::string> weakLetters;
    /// Like a fast typist, it starts the next word as soon as the last letter of the
    /// current one is fired; otherwise it waits until those shells have landed.
    bool typeAhead = false;

    /// True once the run should end (game over with "stop", a few seconds later).
    bool finished() const { return finished_; }

    void Seed(std::uint64_t seed) { rng_.Seed(seed); }
    /// It looks and taps on steps, as the rules run: its taps reach the game at the next
    /// step boundary, the same one at any frame rate.
    void OnPhysicsStep() override;

private:
    void InMenu();
    void InBattle();
    /// A battle key: tapped on the screen, or typed when the keys are folded away.
    void PressKey(platform::GameObject& key);
    /// Taps the element at the centre of the object's rectangle; false when not visible.
    bool Tap(platform::GameObject& obj);
    std::string ChooseLetter();
    /// The key whose centre is closest to `key`'s, other than `key`.
    platform::GameObject* Nearest(const std::vector<platform::GameObject*>& keys,
                                  platform::GameObject& key);

    std::string scene_;
    double sceneTime_ = 0;
    double nextKeyAt_ = 0;
    double gameOverAt_ = -1;
    bool finished_ = false;
    bool pressedLevel_ = false;
    bool openedStats_ = false;
    bool waited_ = false;   ///< there was nothing to type at the last look
    bool fumbled_ = false;  ///< the last key was a weak letter's neighbour
    platform::Random rng_;
    std::vector<platform::GameObject*> keys_;  // scratch of one key press, kept for its room
    std::vector<platform::Ref<LosePanelUI>> losePanels_;
};

/// Adds the player on an object that lives through every scene.
Autoplayer& AddAutoplayer(platform::Engine& engine, const AppOptions& options);
