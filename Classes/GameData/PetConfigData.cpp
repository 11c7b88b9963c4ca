/*
 * Looks up a level's skill-power capacity, with level 1 at index 0.
 */
#include "GameData/PetConfigData.h"

int PetConfigData::getMaxSpByLevel(int level) const {
    if (level < 1 || static_cast<size_t>(level) > m_vMaxSp.size()) {
        return 0;
    }
    return m_vMaxSp[static_cast<size_t>(level - 1)];
}
