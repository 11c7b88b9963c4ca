/*
 * Builds a task record from its five numbers, stored exactly as given.
 */
#include "GameData/TaskData.h"

TaskData::TaskData(int32_t id, int32_t progress, int32_t state, int32_t needLevel, int32_t createLevel)
    : m_nId(id), m_nProgress(progress), m_nState(state), m_nNeedLevel(needLevel), m_nCreateLevel(createLevel) {}
