// The mix's last stage: a quiet mix comes back at its own level, a loud one never reaches
// the ceiling (so never full scale), and the gain recovers once the loud part has passed.
#include "platform/sdl/master_limiter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using platform::sdl::MasterLimiter;

namespace {
constexpr int kRate = 44100;
// A stereo sine of `amplitude` (share of full scale, as mixed: at the mix's headroom).
std::vector<std::int16_t> Sine(float amplitude, int frames) {
    std::vector<std::int16_t> s;
    for (int f = 0; f < frames; ++f) {
        const auto v = static_cast<std::int16_t>(
            std::lround(amplitude * 32767 * std::sin(2 * 3.14159265 * 440 * f / kRate)));
        s.push_back(v);
        s.push_back(v);
    }
    return s;
}
int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0) {
    int p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(int{s[i]}));
    return p;
}
}  // namespace

TEST(MasterLimiter, QuietPassesAtItsLevelLoudStaysUnderTheCeilingAndRecovers) {
    MasterLimiter limiter(kRate);
    // Mixed at half level, 0.3 of full scale comes back as 0.6, untouched.
    std::vector<std::int16_t> quiet = Sine(0.3f, kRate / 10);
    const std::vector<std::int16_t> before = quiet;
    limiter.Process(quiet.data(), quiet.size() / 2, 2);
    for (std::size_t i = 0; i < quiet.size(); ++i) ASSERT_NEAR(quiet[i], 2 * before[i], 1) << i;
    EXPECT_FLOAT_EQ(limiter.reduction(), 1);

    // Voices summed to almost full scale at half level would be twice too loud: held under
    // the ceiling at every sample, in small buffers as the mixer hands them over.
    std::vector<std::int16_t> loud = Sine(0.98f, kRate / 2);
    for (std::size_t at = 0; at < loud.size(); at += 2048)
        limiter.Process(loud.data() + at, std::min<std::size_t>(1024, (loud.size() - at) / 2), 2);
    EXPECT_LE(Peak(loud), std::lround(0.89 * 32768));
    EXPECT_GT(Peak(loud), std::lround(0.8 * 32768));  // limited, not silenced
    EXPECT_LT(limiter.reduction(), 0.5f);

    // Half a second later the quiet mix is back at its own level.
    std::vector<std::int16_t> after = Sine(0.3f, kRate);
    limiter.Process(after.data(), after.size() / 2, 2);
    EXPECT_NEAR(Peak(after, after.size() / 2), 2 * 0.3 * 32767, 200);
}
