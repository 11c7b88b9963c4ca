/*
 * Builds a boss without skill stages; the table reader appends them.
 */
#include "GameLogic/GameMode/BossConfigData.h"

BossConfigData::BossConfigData(int32_t id, int32_t levelId) : m_nId(id), m_nLevelId(levelId) {}
