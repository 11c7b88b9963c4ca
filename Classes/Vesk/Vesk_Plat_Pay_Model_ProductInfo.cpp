/*
 * Builds a product from two texts, moved into place, and a number.
 */
#include "Vesk/Vesk_Plat_Pay_Model_ProductInfo.h"

#include <utility>

Vesk_Plat_Pay_Model_ProductInfo::Vesk_Plat_Pay_Model_ProductInfo(std::string first, std::string second, int32_t value)
    : m_sFirst(std::move(first)), m_sSecond(std::move(second)), m_nValue(value) {}
