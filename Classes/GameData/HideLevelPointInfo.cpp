/*
 * Builds a hidden level's record from four numbers; its reward list starts empty.
 */
#include "GameData/HideLevelPointInfo.h"

HideLevelPointInfo::HideLevelPointInfo(int32_t hideKind, int32_t playTime, int32_t targetScore, int32_t price)
    : m_nHideKind(hideKind), m_nPlayTime(playTime), m_nTargetScore(targetScore), m_nPrice(price) {}
