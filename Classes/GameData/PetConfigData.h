#pragma once
// One row of the pet table.

#include <cstdint>
#include <vector>

#include "GameData/Macaron.h"

class PetConfigData {
public:
    // Kind of a pet the player can buy with macarons.
    static constexpr int32_t kKindBuyable = 2;

    PetConfigData() = default;
    PetConfigData(int32_t id, int32_t kind, const Macaron& price, std::vector<Macaron> feedCosts);

    int32_t m_nId = 0;
    int32_t m_nKind = 0;
    Macaron m_price;                   // buying price
    std::vector<Macaron> m_vFeedCost;  // position L: the cost of feeding a pet of level L
};
