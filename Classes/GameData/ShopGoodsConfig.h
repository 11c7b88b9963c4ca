#pragma once
// One goods item of the daily sale shop's table "sale_shop.xml": lives or
// units of a tool, priced in prestige.

#include <cstdint>
#include <string>

class ShopGoodsConfig {
public:
    int32_t m_nId = 0;          // unique within its group
    int32_t m_nLevelGroup = 0;  // key of the group (its lowest level)
    int32_t m_nToolId = 0;      // from the element name "item_<id>"; 0 without "_"
    std::string m_sType;        // "life" or "item"
    int32_t m_nValue1 = 0;      // kept, not used
    int32_t m_nCount = 0;       // units of the tool a purchase gives
    int32_t m_nValue2 = 0;      // kept, not used
    int32_t m_nPrice = 0;       // in prestige
};
