/*
 * Builds a table row from an id and its thresholds, moving the list.
 */
#include "GameData/AchieveConfig.h"

#include <utility>

AchieveConfig::AchieveConfig(int32_t id, std::vector<int32_t> thresholds)
    : m_nId(id), m_vThresholds(std::move(thresholds)) {}
