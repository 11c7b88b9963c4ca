#pragma once
// One timed activity (offer or bonus) and the days on which it is open.

#include <cstdint>
#include <vector>

class ActivityData {
public:
    ActivityData() = default;
    ActivityData(int32_t id, bool dated, std::vector<int32_t> monthDays, std::vector<int32_t> weekDays, int32_t days);

    int32_t m_nId = 0;
    bool m_bOpen = false;              // open flag as last computed
    std::vector<int32_t> m_vWeekDay;   // 0 = Sunday to 6 = Saturday
    std::vector<int32_t> m_vMonthDay;  // 1 to 31
    bool m_bDated = false;             // open only on the listed days; false: never (activity 1: always)
    int32_t m_nDays = 0;               // length in days, informational
};
