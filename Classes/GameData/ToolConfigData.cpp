#include "GameData/ToolConfigData.h"

ToolConfigData::ToolConfigData(int32_t id, int32_t unlockLevel) : m_nId(id), m_nUnlockLevel(unlockLevel) {}
