/*
 * Turns one seed into four words of state and advances them on each NextU64; floats, indices and
 * points all take their bits from there, so the same seed and the same order of calls repeat the
 * same values. Index and InsideUnitSphere may draw several times per call.
 */
#include "platform/random.hpp"

namespace platform {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances the local seed on each call, so even seed 0 avoids the all-zero state,
    // which would yield zeros forever.
    for (auto& s : s_) s = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable, so both ends are.
    const double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

int Random::Index(int n) {
    if (n <= 0) return 0;
    // Rejection keeps every index equally likely.
    const std::uint64_t bound = static_cast<std::uint64_t>(n);
    // A multiple of bound: for n = 10 the top six values are redrawn.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t x;
    do x = NextU64();
    while (x >= limit);
    return static_cast<int>(x % bound);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace platform
