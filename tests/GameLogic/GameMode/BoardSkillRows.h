#pragma once
// The boss and dream-block tables a board's skills read, filled for one
// test: a boss of one level in the shared boss table, and the current dream
// level's blocks, each while its holder lives.

#include <memory>
#include <utility>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/ConfigData.h"

// A boss of `level` with these stages in the shared table while it lives.
class BossRow {
public:
    BossRow(int bossId, int level, std::vector<BossSkill> stages) : m_nBossId(bossId) {
        auto boss = std::make_unique<BossConfigData>(bossId, level);
        boss->m_vecSkills = std::move(stages);
        ConfigData::getInstance()->m_mapBoss[bossId] = std::move(boss);
    }
    ~BossRow() { ConfigData::getInstance()->m_mapBoss.erase(m_nBossId); }
    BossRow(const BossRow&) = delete;
    BossRow& operator=(const BossRow&) = delete;

private:
    int m_nBossId;
};

// The dream level's blocks while it lives.
class DreamBlocks {
public:
    explicit DreamBlocks(std::vector<int> blocks) { DreamComponent::getInstance()->m_vCurBlocks = std::move(blocks); }
    ~DreamBlocks() { DreamComponent::getInstance()->m_vCurBlocks.clear(); }
    DreamBlocks(const DreamBlocks&) = delete;
    DreamBlocks& operator=(const DreamBlocks&) = delete;
};
