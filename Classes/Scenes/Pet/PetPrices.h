#pragma once
// The price rules the pet screens show: whether the macarons in hand cover
// a price, and which feed cost the next feeding of a pet charges.

#include "GameData/Macaron.h"

class PetConfigData;

class PetPrices {
public:
    PetPrices() = delete;

    // Both macaron balances are at least the price's two amounts.
    static bool coversMacarons(const Macaron& price);
    // The feed cost that feeding a pet of `level` to the next level charges:
    // the row's entry at index level while the level is below 4 and the list
    // has that entry; null otherwise (also for a null row).
    static const Macaron* nextFeedCost(const PetConfigData* row, int level);
    // The next feeding exists and both balances cover it.
    static bool canAffordNextFeed(const PetConfigData* row, int level);
};
