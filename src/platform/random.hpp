// Random numbers for the game: a small, seedable generator (xoshiro256**) whose results
// are the same on every platform and standard library.
#pragma once

#include <cstdint>

#include "platform/math.hpp"

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// A real drawn uniformly from [a, b], both ends included.
    float Range(float a, float b);
    /// An integer drawn uniformly from [0, n), n excluded. 0 when n <= 0.
    int Index(int n);
    /// A point drawn uniformly inside the unit sphere.
    Vec3 InsideUnitSphere();

    std::uint64_t NextU64();

private:
    std::uint64_t s_[4]{};
};

}  // namespace platform
