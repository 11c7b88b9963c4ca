/*
 * Builds a record from its day lists, moved in rather than copied; the open flag starts false.
 */
#include "GameData/ActivityData.h"

#include <utility>

ActivityData::ActivityData(int32_t id, bool dated, std::vector<int32_t> monthDays, std::vector<int32_t> weekDays,
                           int32_t days)
    : m_nId(id), m_vWeekDay(std::move(weekDays)), m_vMonthDay(std::move(monthDays)), m_bDated(dated), m_nDays(days) {}
