#include "GameData/TaskData.h"

TaskData::TaskData(int32_t id, int32_t progress, int32_t state) : m_nId(id), m_nProgress(progress), m_nState(state) {}
