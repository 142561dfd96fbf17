/*
 * Times are tallied in logarithmic buckets as they arrive, and a percentile is read back by
 * walking the tallies up to the wanted rank. The exact smallest and largest times bound the
 * answer.
 */
#include "app/frame_times.hpp"

#include <algorithm>
#include <cmath>

std::size_t FrameTimes::BucketOf(double micros) {
    if (!(micros >= kSmallest)) return 0;  // NaN too
    // From 1 up, bucket b covers 1.01^(b-1) to 1.01^b, so 1 microsecond gives 0 + 1 = bucket 1.
    // Capping before the cast puts an infinite time in the last bucket.
    const double i = std::floor(std::log(micros / kSmallest) / std::log(kGrowth)) + 1;
    return static_cast<std::size_t>(std::min(i, static_cast<double>(kBuckets - 1)));
}

void FrameTimes::Add(double micros) {
    if (!(micros > 0)) micros = 0;
    ++counts_[BucketOf(micros)];
    if (count_ == 0 || micros < min_) min_ = micros;
    if (count_ == 0 || micros > max_) max_ = micros;
    ++count_;
}

double FrameTimes::Percentile(double q) const {
    if (count_ == 0) return 0;
    q = std::clamp(q, 0.0, 1.0);
    const auto rank = static_cast<std::uint64_t>(q * static_cast<double>(count_ - 1));
    std::uint64_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += counts_[b];
        if (seen <= rank) continue;
        if (b == kBuckets - 1) return max_;  // the top bucket has no upper edge
        // The bucket's middle (in the logarithmic sense), kept within what was seen.
        double value = 0;
        if (b > 0) value = kSmallest * std::pow(kGrowth, static_cast<double>(b) - 0.5);
        return std::clamp(value, min_, max_);
    }
    return max_;
}
