// Room and echo for the music: a small stereo reverb, a ping-pong echo, and a helper that
// runs either over the loop as if it had been playing forever, so tails wrap to the start.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "recipes.hpp"

namespace soundgen {

/// A plate-like stereo reverb: eight damped feedback combs into four allpasses per side,
/// the right side's lines a little longer than the left's so the two decorrelate.
class Reverb {
  public:
    /// `size` is the comb feedback (0.7 small room .. 0.9 hall); `damping` darkens the tail.
    Reverb(float size, float damping);
    void Process(float inLeft, float inRight, float& outLeft, float& outRight);

  private:
    struct Comb {
        std::vector<float> line;
        std::size_t position = 0;
        float memory = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t position = 0;
    };
    struct Side {
        std::array<Comb, 8> combs;
        std::array<Allpass, 4> allpasses;
    };
    float Run(Side& side, float in);

    Side left_, right_;
    float feedback_;
    float damping_;
};

/// An echo that bounces between the left and right channel, each repeat darker than the last.
class PingPong {
  public:
    PingPong(std::size_t delaySamples, float feedback, double toneHz);
    void Process(float inLeft, float inRight, float& outLeft, float& outRight);

  private:
    std::vector<float> left_, right_;
    std::size_t position_ = 0;
    float feedback_;
    float toneCoefficient_;
    float toneLeft_ = 0.0f, toneRight_ = 0.0f;
};

/// Runs `effect` over `in` as it sounds on the second time round a loop, handing each wet
/// sample to `sink(index, left, right)`. A first pass over the loop's last `warmUp` samples
/// fills the effect's memory, so the end's tail is heard at the start; `warmUp` must be
/// longer than the tail takes to die away.
template <class Effect, class Sink>
void ProcessLooped(const StereoBuffer& in, Effect& effect, std::size_t warmUp, Sink sink) {
    const std::size_t n = in.left.size();
    float l = 0.0f, r = 0.0f;
    for (std::size_t i = n - std::min(n, warmUp); i < n; ++i)
        effect.Process(in.left[i], in.right[i], l, r);
    for (std::size_t i = 0; i < n; ++i) {
        effect.Process(in.left[i], in.right[i], l, r);
        sink(i, l, r);
    }
}

}  // namespace soundgen
