/*
 * Fills a level record; m_nReserved keeps its default of 1.
 */
#include "GameData/CheckPoint.h"

CheckPoint::CheckPoint(int32_t id, int32_t score, int32_t stars, bool starTotal, bool hideDone)
    : m_nId(id), m_nScore(score), m_nStars(stars), m_bStarTotal(starTotal), m_bHideDone(hideDone) {}
