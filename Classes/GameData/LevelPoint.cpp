/*
 * Sets the plain fields; LevelPointTable attaches any hidden level afterwards.
 */
#include "GameData/LevelPoint.h"

LevelPoint::LevelPoint(int32_t levelId, int32_t hideKind, const eng::Vec2& position)
    : m_nLevelId(levelId), m_nHideKind(hideKind), m_vPosition(position) {}
