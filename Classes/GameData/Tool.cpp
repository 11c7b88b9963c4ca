/*
 * Builds a stock record from three numbers, without checking their ranges.
 */
#include "GameData/Tool.h"

Tool::Tool(int32_t id, int32_t count, int32_t recoveryEnd) : m_nId(id), m_nCount(count), m_nRecoveryEnd(recoveryEnd) {}
