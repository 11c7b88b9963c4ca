/*
 * Builds an achievement record from four values, the collected count before the reached one.
 */
#include "GameData/AchieveData.h"

AchieveData::AchieveData(int32_t id, int32_t progress, int32_t collected, int32_t reached)
    : m_nId(id), m_nProgress(progress), m_nCollected(collected), m_nReached(reached) {}
