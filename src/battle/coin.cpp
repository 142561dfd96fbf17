/*
 * Writes the label once at start, so a later change of amount doesn't show.
 */
#include "battle/coin.hpp"

#include <string>

void Coin::OnStart() {
    if (text) text->text = "+" + std::to_string(amount) + "$";
}
