// Frame times for the run report, in constant memory: a histogram of logarithmic buckets
// (each 1 % wider than the one before), so a run of any length costs the same few kilobytes
// and its percentiles come out within 1 % of the exact ones. The largest time is exact.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class FrameTimes {
public:
    /// One frame's time in microseconds (negative and NaN count as 0).
    void Add(double micros);
    std::uint64_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    /// The q-quantile (0..1) of what was added, as the sorted list's element at
    /// floor(q × (count − 1)) would be, within 1 %; 0 when nothing was added.
    double Percentile(double q) const;
    double max() const { return max_; }

    /// Microseconds below this share the first bucket; above the top, the last one.
    static constexpr double kSmallest = 1;
    static constexpr double kGrowth = 1.01;
    static constexpr std::size_t kBuckets = 1900;  // up to about 160 s

private:
    static std::size_t BucketOf(double micros);
    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
    double min_ = 0, max_ = 0;
};
