#pragma once
// One row of the pet table "pet.txt".

#include <cstdint>
#include <string>
#include <vector>

#include "GameData/Macaron.h"

class PetConfigData {
public:
    // Price kinds: every player owns the pet from the start; not for sale;
    // for sale.
    static constexpr int32_t kKindFree = 0;
    static constexpr int32_t kKindNotForSale = 1;
    static constexpr int32_t kKindBuyable = 2;

    // The skill-power capacity at a level; 0 below 1 or beyond the list.
    int getMaxSpByLevel(int level) const;

    int32_t m_nId = 0;
    // Entry n: the cost of feeding the pet from level n to n + 1 (entry 0
    // is not used).
    std::vector<Macaron> m_vFeedCost;
    // The skill parameters, one list per pet level from 1.
    std::vector<std::vector<int>> m_vSkills;
    int32_t m_nKind = 0;
    Macaron m_price;                 // price in macarons
    int32_t m_nSilverPrice = 0;      // its absolute value is charged
    int32_t m_nGoldPrice = 0;        // its absolute value is charged
    std::vector<int> m_vMaxSp;       // entry level - 1: the most skill power at that level
    std::string m_sBubbleKey;        // "pet_scene" bubble while the pet is not owned
    std::string m_sOwnedBubbleKey1;  // "pet_scene" bubbles of an owned pet
    std::string m_sOwnedBubbleKey2;
    std::vector<int> m_vBattleScores;  // entry level - 1: the battle-score bonus percent
    std::vector<int> m_vColumn12;      // read with the row, not used
    std::vector<int> m_vTalentPrices;  // entry t - 1: the gold price of talent t
    std::vector<int> m_vColumn14;      // read with the row, not used
    std::string m_sNameKey;            // "pet_show" name
};
