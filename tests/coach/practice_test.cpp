// The practice weighting: words holding weak letters weigh more, a draw maps onto the
// cumulative weights, and in a battle the ships carry the weak letter 1.5 times as often.
#include "coach/practice.hpp"

#include <gtest/gtest.h>

TEST(Practice, WordsWeighOneAndFiveMorePerWeakLetterTheyHold) {
    const std::vector<std::string> words = {"кот", "шкаф", "лиса", "кукушка"};
    EXPECT_EQ(practice::Weights(words, {"к", "ш"}), (std::vector<std::int64_t>{6, 11, 1, 11}));
    EXPECT_EQ(practice::Weights(words, {}), (std::vector<std::int64_t>{1, 1, 1, 1}));
    const std::vector<std::int64_t> cumulative = practice::Cumulative({6, 11, 1, 11});
    EXPECT_EQ(cumulative, (std::vector<std::int64_t>{6, 17, 18, 29}));
    const std::pair<std::int64_t, std::size_t> draws[] = {{0, 0},  {5, 0},  {6, 1}, {16, 1},
                                                          {17, 2}, {18, 3}, {28, 3}};
    for (const auto& [draw, index] : draws)
        EXPECT_EQ(practice::Pick(cumulative, draw), index) << draw;
}
