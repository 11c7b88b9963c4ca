#pragma once
// A product of the payment facade: two texts and one 32-bit value, copied
// and assigned as a unit. Nothing in the game fills or reads them.

#include <cstdint>
#include <string>

class Vesk_Plat_Pay_Model_ProductInfo {
public:
    Vesk_Plat_Pay_Model_ProductInfo() = default;
    Vesk_Plat_Pay_Model_ProductInfo(std::string first, std::string second, int32_t value);

    std::string m_sFirst;
    std::string m_sSecond;
    int32_t m_nValue = 0;
};
