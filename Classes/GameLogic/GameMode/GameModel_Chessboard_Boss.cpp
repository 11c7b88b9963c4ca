// Boss stages and dream blocks: as the goal comes closer, random jewels turn
// into obstacles or are covered. Each stage fires at most once in a level.

#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>

#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "Vesk/Vesk_DefaultEngine.h"

std::vector<GameModel_ItemUpdateInfo> GameModel_Chessboard::doBossSkills() {
    const BossConfigData* boss = ConfigData::getInstance()->getBossByLevel(m_nMapId);
    if (boss == nullptr) {
        return {};
    }
    const int percent = getTargetGoalPercent();
    // Only the highest stage reached fires; stages passed over in the same
    // jump never do.
    for (size_t i = boss->m_vecSkills.size(); i-- > 0;) {
        const BossSkill& stage = boss->m_vecSkills[i];
        const int number = static_cast<int>(i) + 1;
        if (percent >= stage.m_nPercent && number > m_nSkillStage) {
            m_nSkillStage = number;
            if (!stage.isUsable()) {
                return {};
            }
            return findItemToDoSkills(stage.m_vecParam[0], stage.m_vecParam[1], stage.m_nTargetNum);
        }
    }
    return {};
}

std::vector<GameModel_ItemUpdateInfo> GameModel_Chessboard::doDreamBlockSkills() {
    const std::vector<int> blocks = DreamComponent::getInstance()->getCurBlocks();
    const int stages = static_cast<int>(blocks.size() / 3);
    if (stages == 0) {
        return {};
    }
    // With a hundred stages or more the share of each would round to 0 %:
    // each then takes one percent, as with 99 stages.
    const int step = std::max(1, 100 / (stages + 1));
    const int stage = getTargetGoalPercent() / step;
    if (m_nSkillStage < stage && stage <= stages) {
        m_nSkillStage = stage;
        const size_t first = static_cast<size_t>(3 * (stage - 1));
        return findItemToDoSkills(blocks[first], blocks[first + 1], blocks[first + 2]);
    }
    return {};
}

std::vector<GameModel_ItemUpdateInfo> GameModel_Chessboard::findItemToDoSkills(int type, int level, int count) {
    std::vector<GameModel_ItemUpdateInfo> changed;
    if (m_nCols == 0) {
        return changed;
    }
    // The list handed back is the one allocation of a skill.
    changed.reserve(static_cast<size_t>(std::max(count, 0)));
    std::vector<size_t>& candidates = m_vIndexScratch;
    candidates.clear();
    for (size_t i = 0; i < m_vCells.size(); ++i) {
        if (!m_vCells[i].m_sky.isLock() && m_vCells[i].m_item.isJewelType()) {
            candidates.push_back(i);
        }
    }
    const bool isSky = type == SKY_COVER || type == SKY_LOCK;
    std::vector<uint8_t>& taken = m_vColourScratch;
    taken.assign(m_vCells.size(), 0);
    // Pass 0 takes plain jewels, pass 1 special ones; a cell is changed once.
    for (int pass = 0; pass < 2 && count > 0; ++pass) {
        Vesk_DefaultEngine::shuffle(candidates.begin(), candidates.end());
        for (size_t index : candidates) {
            if (count <= 0) {
                break;
            }
            GameModel_ChessCell& cell = m_vCells[index];
            if (taken[index] != 0 || cell.m_item.isSpecialJewel() != (pass == 1)) {
                continue;
            }
            if (isSky) {
                cell.m_sky.m_nType = static_cast<uint8_t>(type);
                cell.m_sky.m_nLevel = static_cast<uint8_t>(level);
            } else {
                cell.m_item.m_nType = static_cast<uint8_t>(type);
                cell.m_item.m_nSpecial = static_cast<uint8_t>(level);
            }
            taken[index] = 1;
            GameModel_ItemUpdateInfo update;
            update.m_nX = static_cast<uint8_t>(index % m_nCols);
            update.m_nY = static_cast<uint8_t>(index / m_nCols);
            update.m_nKind = isSky ? UPDATE_SKY : UPDATE_PIECE;
            update.m_nValue = 0;
            changed.push_back(update);
            --count;
        }
    }
    return changed;
}
