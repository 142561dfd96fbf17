/*
 * Scales interleaved 16-bit audio in place by a make-up gain times an envelope that falls at once
 * on a loud frame and climbs back gradually. The envelope carries over between calls, so
 * consecutive buffers of one stream join without a jump in gain.
 */
#include "platform/sdl/master_limiter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::sdl {

MasterLimiter::MasterLimiter(int sampleRate, float makeUp, float ceiling, float releaseSeconds)
    : makeUp_(makeUp),
      ceiling_(ceiling),
      release_(1 - std::exp(-1 / (std::max(1, sampleRate) * std::max(1e-4f, releaseSeconds)))) {}

void MasterLimiter::Process(std::int16_t* samples, std::size_t frames, int channels) {
    if (!samples || channels < 1) return;
    constexpr float kFull = 32768;
    const auto width = static_cast<std::size_t>(channels);
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + f * width;
        int peak = 0;
        for (std::size_t c = 0; c < width; ++c) peak = std::max(peak, std::abs(int{frame[c]}));
        // With make-up 2 and ceiling 0.89, a peak of 32768 gives level 2, allowed 0.445 and a
        // final gain of 0.89.
        const float level = static_cast<float>(peak) / kFull * makeUp_;
        const float allowed = level > ceiling_ ? ceiling_ / level : 1.0f;
        envelope_ = std::min(allowed, envelope_ + (1 - envelope_) * release_);
        const float gain = makeUp_ * envelope_;
        for (std::size_t c = 0; c < width; ++c) {
            const float v = std::round(static_cast<float>(frame[c]) * gain);
            frame[c] = static_cast<std::int16_t>(std::clamp(v, -kFull, kFull - 1));
        }
    }
}

}  // namespace platform::sdl
