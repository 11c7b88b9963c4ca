#include "GameData/PetConfigData.h"

#include <utility>

PetConfigData::PetConfigData(int32_t id, int32_t kind, const Macaron& price, std::vector<Macaron> feedCosts)
    : m_nId(id), m_nKind(kind), m_price(price), m_vFeedCost(std::move(feedCosts)) {}
