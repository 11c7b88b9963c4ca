/*
 * Stores one skill stage as given, moving the parameter list in.
 */
#include "GameLogic/GameMode/BossSkill.h"

#include <utility>

BossSkill::BossSkill(int32_t percent, std::vector<int32_t> params, int32_t targetNum)
    : m_nPercent(percent), m_vecParam(std::move(params)), m_nTargetNum(targetNum) {}
