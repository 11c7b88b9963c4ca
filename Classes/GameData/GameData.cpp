#include "GameData/GameData.h"

#include "base/Log.h"

GameData* GameData::getInstance()
{
    static GameData* s_instance = new GameData();
    return s_instance;
}

int GameData::getCurrentCheckpointId() const
{
    return m_vCheckpointIds.empty() ? -1 : m_vCheckpointIds.back();
}

ToolConfigData* GameData::getToolById(int id)
{
    const auto found = m_mToolConfig.find(id);
    if (found == m_mToolConfig.end()) {
        ENG_LOG("tool config not find[%d]", id);
        return nullptr;
    }
    return &found->second;
}

void GameData::addCheckpointId(int levelId)
{
    m_vCheckpointIds.push_back(levelId);
}

void GameData::clearCheckpoints()
{
    m_vCheckpointIds.clear();
}

void GameData::setToolConfig(const ToolConfigData& row)
{
    m_mToolConfig[row.m_nId] = row;
}

void GameData::clearToolConfig()
{
    m_mToolConfig.clear();
}
