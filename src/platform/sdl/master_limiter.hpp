// The last stage of the mix: the voices are mixed at a fraction of their level (so their
// sum has room above full scale before SDL_mixer's own clamping), then this stage brings
// the mix back up and keeps every sample below a ceiling. The gain drops at once where a
// peak would cross the ceiling (no sample is ever clipped) and recovers over the release
// time. Plain C++ on 16-bit samples, run by the mixer's thread on each buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::sdl {

class MasterLimiter {
public:
    /// The voices' share of their level in the mix; `makeUp` = 1 / this restores it.
    static constexpr float kMixHeadroom = 0.5f;

    MasterLimiter(int sampleRate, float makeUp = 1 / kMixHeadroom, float ceiling = 0.89f,
                  float releaseSeconds = 0.15f);

    /// Processes `frames` frames of `channels` interleaved samples in place.
    void Process(std::int16_t* samples, std::size_t frames, int channels);
    /// The gain the limiter applies at the moment (1: not limiting).
    float reduction() const { return envelope_; }

private:
    float makeUp_;
    float ceiling_;
    float release_;  ///< share of the way back to 1 per frame
    float envelope_ = 1;
};

}  // namespace platform::sdl
