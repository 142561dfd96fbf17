#include "battle/coin.hpp"

#include <string>

#include "state/arg.hpp"

void Coin::OnStart() {
    Arg::coinsInLevel += Arg::coinLevel;
    if (text) text->text = "+" + std::to_string(Arg::coinLevel) + "$";
}
