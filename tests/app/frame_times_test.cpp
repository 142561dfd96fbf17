// Frame-time percentiles from a histogram of constant size: within 1 % of the exact ones.
#include "app/frame_times.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Takes the value at rank q × (n − 1), rounded down: for 7 values and q = 0.5 that is index 3, the
// middle one. The vector comes by value because it is sorted here.
double Exact(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

TEST(FrameTimes, PercentilesAreWithinOnePercentOfTheExactOnes) {
    // A fixed seed repeats the same values at every run with the same library, so a failure can be
    // reproduced.
    std::mt19937 rng(5);
    std::lognormal_distribution<double> typical(std::log(40.0), 0.6);  // around 40 µs
    std::uniform_real_distribution<double> spread(2, 90000);
    struct Case {
        const char* name;
        std::vector<double> values;
    };
    std::vector<Case> cases{{"typical frames", {}}, {"widely spread", {}}, {"one value", {}}};
    for (int i = 0; i < 20000; ++i) cases[0].values.push_back(typical(rng));
    for (int i = 0; i < 5000; ++i) cases[1].values.push_back(spread(rng));
    // Seven equal values make every percentile 123.4, so each answer may be off by at most 1.234.
    cases[2].values.assign(7, 123.4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimes t;
        for (double v : c.values) t.Add(v);
        EXPECT_EQ(t.count(), c.values.size());
        for (double q : {0.0, 0.5, 0.9, 0.99, 1.0}) {
            const double exact = Exact(c.values, q);
            EXPECT_NEAR(t.Percentile(q), exact, exact * 0.01) << "q=" << q;
        }
        // The maximum is compared exactly; the one percent applies to percentiles only.
        EXPECT_EQ(t.max(), *std::max_element(c.values.begin(), c.values.end()));
    }
}

TEST(FrameTimes, EmptyAndOutOfRangeValuesStayUsable) {
    FrameTimes t;
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.Percentile(0.5), 0);
    t.Add(std::nan(""));
    t.Add(-5);
    t.Add(1e12);  // a stall far above the top bucket
    // The NaN and the negative time count as frames too, and the lowest percentile then reads 0
    // instead of either of them.
    EXPECT_EQ(t.count(), 3u);
    EXPECT_EQ(t.Percentile(0), 0);
    EXPECT_EQ(t.max(), 1e12);
    EXPECT_EQ(t.Percentile(1), 1e12);
}
