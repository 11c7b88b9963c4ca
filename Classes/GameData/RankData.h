#pragma once
// One row of the ladder ranking: an opponent of the day (a name from the
// name list, the backend's score, a head-icon number "1" to "19") or the
// player's own row (named "tips_1", the ladder score, no icon).

#include <cstdint>
#include <string>
#include <utility>

class RankData {
public:
    RankData() = default;
    RankData(std::string name, int32_t score, std::string icon)
        : m_sName(std::move(name)), m_nScore(score), m_sIcon(std::move(icon)) {}

    std::string m_sName;
    int32_t m_nScore = 0;
    std::string m_sIcon;
};
