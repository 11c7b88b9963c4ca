#pragma once
// One row of the tool (booster) table "tool.txt". A price is in gold when
// positive, in silver (its absolute value) when negative; 0: the pack is
// not sold with that kind. The purchase kinds are GameData_Codes.h's
// ToolPriceKind.

#include <cstdint>
#include <string>
#include <vector>

class ToolConfigData {
public:
    ToolConfigData() = default;
    ToolConfigData(int32_t id, int32_t unlockLevel);

    // True when the row has discount prices.
    bool hasDiscountValue() const { return !m_vDiscountPrice.empty(); }
    // The prices of a purchase kind, one per pack; null for another kind.
    const std::vector<int32_t>* getPrices(int kind) const;

    int32_t m_nId = 0;                      // tool id, the table's key
    std::string m_sName;                    // language key of the name (section "buy_tool")
    int32_t m_nSelfRecovery = 0;            // 1: a used-up tool gets one unit back after its recovery
    std::vector<int32_t> m_vPrice1;         // prices of purchase kind 1, one per pack
    std::vector<int32_t> m_vPrice2;         // purchase kind 2
    std::vector<int32_t> m_vPrice3;         // purchase kind 3
    std::vector<int32_t> m_vPackCount;      // units in each pack
    int32_t m_nRecoveryHours = 0;           // length of the recovery; 0 or less: never recovers
    int32_t m_nUnlockLevel = 0;             // usable once the player holds this many level records
    std::string m_sDesc;                    // language key of the description (section "buy_tool")
    std::string m_sIcon;                    // icon picture name without ".png"
    std::vector<int32_t> m_vDiscountPrice;  // discount price per pack; empty when none
};
