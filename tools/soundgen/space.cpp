// Room and echo for the music (see space.hpp).
#include "space.hpp"

#include <cmath>

#include "synth.hpp"

namespace soundgen {
namespace {

// Mutually prime line lengths (in samples at 44.1 kHz) keep the echoes from lining up.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356,
                                                     1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllpassLengths = {556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;
constexpr float kAllpassFeedback = 0.5f;
// The combs add up eight copies of the input; this keeps the sum near the input's level.
constexpr float kInputGain = 0.015f;

}  // namespace

Reverb::Reverb(float size, float damping) : feedback_(size), damping_(damping) {
    for (std::size_t i = 0; i < kCombLengths.size(); ++i) {
        left_.combs[i].line.assign(kCombLengths[i], 0.0f);
        right_.combs[i].line.assign(kCombLengths[i] + kStereoSpread, 0.0f);
    }
    for (std::size_t i = 0; i < kAllpassLengths.size(); ++i) {
        left_.allpasses[i].line.assign(kAllpassLengths[i], 0.0f);
        right_.allpasses[i].line.assign(kAllpassLengths[i] + kStereoSpread, 0.0f);
    }
}

float Reverb::Run(Side& side, float in) {
    float sum = 0.0f;
    for (Comb& comb : side.combs) {
        const float delayed = comb.line[comb.position];
        comb.memory = delayed * (1.0f - damping_) + comb.memory * damping_;
        comb.line[comb.position] = in + comb.memory * feedback_;
        if (++comb.position == comb.line.size()) comb.position = 0;
        sum += delayed;
    }
    for (Allpass& allpass : side.allpasses) {
        const float delayed = allpass.line[allpass.position];
        allpass.line[allpass.position] = sum + delayed * kAllpassFeedback;
        if (++allpass.position == allpass.line.size()) allpass.position = 0;
        sum = delayed - sum;
    }
    return sum;
}

void Reverb::Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    const float in = (inLeft + inRight) * kInputGain;
    outLeft = Run(left_, in);
    outRight = Run(right_, in);
}

PingPong::PingPong(std::size_t delaySamples, float feedback, double toneHz)
    : left_(delaySamples, 0.0f),
      right_(delaySamples, 0.0f),
      feedback_(feedback),
      toneCoefficient_(static_cast<float>(1.0 - std::exp(-2.0 * kPi * toneHz / kSampleRate))) {}

void PingPong::Process(float inLeft, float inRight, float& outLeft, float& outRight) {
    outLeft = left_[position_];
    outRight = right_[position_];
    // The input enters on the left; each repeat crosses to the other side through a lowpass.
    toneLeft_ += toneCoefficient_ * (outRight - toneLeft_);
    toneRight_ += toneCoefficient_ * (outLeft - toneRight_);
    left_[position_] = 0.5f * (inLeft + inRight) + feedback_ * toneLeft_;
    right_[position_] = feedback_ * toneRight_;
    if (++position_ == left_.size()) position_ = 0;
}

}  // namespace soundgen
