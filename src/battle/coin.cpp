#include "battle/coin.hpp"

#include <string>

#include "state/arg.hpp"
#include "state/saturating.hpp"

void Coin::OnStart() {
    Arg::coinsInLevel = SaturatingAdd(Arg::coinsInLevel, Arg::coinLevel);
    if (text) text->text = "+" + std::to_string(Arg::coinLevel) + "$";
}
