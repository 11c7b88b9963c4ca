/*
 * Builds an owned pet without skill power or talents, whatever its level.
 */
#include "GameData/PetData.h"

PetData::PetData(int32_t id, int32_t level) : m_nId(id), m_nLevel(level) {}
