#pragma once
// One level of the map, from "pet_map.xml": where its button sits on the
// map and, for a level that carries one, its hidden level.

#include <cstdint>
#include <memory>

#include "GameData/HideLevelPointInfo.h"
#include "object/Vec2.h"

class LevelPoint {
public:
    LevelPoint() = default;
    LevelPoint(int32_t levelId, int32_t hideKind, const eng::Vec2& position);

    int32_t m_nLevelId = 0;
    // 0 for an ordinary level; above 0 a hidden level is attached, and the
    // number travels with the level to the hidden-level and play screens.
    int32_t m_nHideKind = 0;
    eng::Vec2 m_vPosition;  // in map coordinates
    // Present exactly when the hidden kind is above 0.
    std::unique_ptr<HideLevelPointInfo> m_pHideLevelInfo;
};
