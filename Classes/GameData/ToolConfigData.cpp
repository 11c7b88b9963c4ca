/*
 * Builds a tool row and maps a purchase kind to its price list, returned as a pointer into the
 * row, not a copy.
 */
#include "GameData/ToolConfigData.h"

#include "GameData/GameData_Codes.h"

ToolConfigData::ToolConfigData(int32_t id, int32_t unlockLevel) : m_nId(id), m_nUnlockLevel(unlockLevel) {}

const std::vector<int32_t>* ToolConfigData::getPrices(int kind) const {
    switch (kind) {
    case TOOL_PRICE_DEFAULT:
        return &m_vPrice1;
    case TOOL_PRICE_BOOSTER:
        return &m_vPrice2;
    case TOOL_PRICE_OUT_OF_MOVES:
        return &m_vPrice3;
    default:
        return nullptr;
    }
}
