#include "battle/coin.hpp"

#include <string>

#include "state/arg.hpp"
#include "state/saturating.hpp"

void Coin::OnStart() {
    Arg::battle.coinsInLevel = SaturatingAdd(Arg::battle.coinsInLevel, Arg::battle.coinLevel);
    if (text) text->text = "+" + std::to_string(Arg::battle.coinLevel) + "$";
}
