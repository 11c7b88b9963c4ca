#include "GameData/GameData.h"

#include <algorithm>
#include <utility>

#include "GameData/ActivityComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/DreamComponent.h"
#include "GameData/ToolComponent.h"
#include "base/Log.h"

GameData* GameData::getInstance() {
    static GameData* s_instance = new GameData();
    return s_instance;
}

GameData::GameData() {
    // The components in the order in which those with a configuration table
    // read it: lives, currencies, tools, social login, friends, level
    // records, pets, sale shop, ladder, achievements, tasks, dream mode,
    // activities, gift packs, mall. Each later component takes its place
    // in this order.
    m_pToolComponent = ToolComponent::getInstance();
    m_pDreamComponent = DreamComponent::getInstance();
    m_pActivityComponent = ActivityComponent::getInstance();
    m_requestDocument.SetObject();
}

GameData::~GameData() = default;

bool GameData::setGuideIndex(int id) {
    if (std::find(m_vGuideIndex.begin(), m_vGuideIndex.end(), id) != m_vGuideIndex.end()) {
        return false;
    }
    m_vGuideIndex.push_back(id);
    return true;
}

bool GameData::clearGuideData() {
    m_vGuideIndex.clear();
    m_bGuideRunning = false;
    return true;
}

std::string GameData::JsonGetString(const rapidjson::Document& document) {
    return DataComponent::writeCompact(document, m_outputBuffer);
}

ToolConfigData* GameData::getToolById(int id) { return m_pToolComponent->getToolById(id); }

Tool* GameData::getToolFromUserData(int id) { return m_pToolComponent->getToolFromUserData(id); }

bool GameData::useTool(int id) { return m_pToolComponent->useTool(id); }

bool GameData::addGuideTool(int id) { return m_pToolComponent->addGuideTool(id); }

bool GameData::canUseTool(int id, std::string& text) { return m_pToolComponent->canUseTool(id, text); }

void GameData::getUseToolList(std::vector<int>& list) { m_pToolComponent->getUseToolList(list); }

bool GameData::isToolUnlock(int id) { return m_pToolComponent->isToolUnlock(id); }

void GameData::getActivityList(std::vector<ActivityData*>& list) { m_pActivityComponent->getActivityList(list); }

ActivityData* GameData::getActivity(int id) { return m_pActivityComponent->getActivity(id); }

bool GameData::getIsNewActivity() { return m_pActivityComponent->getIsNewActivity(); }

void GameData::setIsNewActivity(bool isNew) { m_pActivityComponent->setIsNewActivity(isNew); }

int GameData::getToolActivityCountdown() { return m_pActivityComponent->getToolActivityCountdown(); }

int GameData::getCurrentCheckpointId() const { return m_vCheckpointIds.empty() ? -1 : m_vCheckpointIds.back(); }

void GameData::addCheckpointId(int levelId) { m_vCheckpointIds.push_back(levelId); }

void GameData::clearCheckpoints() { m_vCheckpointIds.clear(); }

namespace {

// The row of a keyed table, or null with one log line.
template <class Row>
Row* findRow(std::map<int, Row>& table, int id, const char* what) {
    const auto found = table.find(id);
    if (found == table.end()) {
        ENG_LOG("%s not find[%d]", what, id);
        return nullptr;
    }
    return &found->second;
}

template <class Row>
void pointersTo(std::vector<Row>& rows, std::vector<Row*>& list) {
    list.clear();
    for (Row& row : rows) {
        list.push_back(&row);
    }
}

}  // namespace

void GameData::getOwnPetList(std::vector<PetData*>& list) { pointersTo(m_vOwnPets, list); }

PetConfigData* GameData::getPetById(int id) { return findRow(m_mPetConfig, id, "pet config"); }

void GameData::getAllPetList(std::vector<PetConfigData*>& list) {
    list.clear();
    for (auto& entry : m_mPetConfig) {
        list.push_back(&entry.second);
    }
}

void GameData::getAchieveDataList(std::vector<AchieveData*>& list) { pointersTo(m_vAchieveData, list); }

AchieveConfig* GameData::getAchieveConfig(int id) { return findRow(m_mAchieveConfig, id, "achieve config"); }

bool GameData::getCurrentTaskList(std::vector<TaskData*>& list) {
    for (TaskData& task : m_vCurrentTasks) {
        list.push_back(&task);
    }
    return true;
}

ShareRewardConfig* GameData::getShareRewardById(int tier) {
    return findRow(m_mShareReward, tier, "share reward config");
}

void GameData::setMacarons(int macaron1, int macaron2) {
    m_nMacaron1 = macaron1;
    m_nMacaron2 = macaron2;
}

void GameData::setOwnPets(const std::vector<PetData>& pets) { m_vOwnPets = pets; }

void GameData::setPetConfig(const PetConfigData& row) { m_mPetConfig[row.m_nId] = row; }

void GameData::setAchieveData(const std::vector<AchieveData>& records) { m_vAchieveData = records; }

void GameData::setAchieveConfig(const AchieveConfig& row) { m_mAchieveConfig[row.m_nId] = row; }

void GameData::setCurrentTasks(const std::vector<TaskData>& tasks) { m_vCurrentTasks = tasks; }

void GameData::setShareRewardConfig(const ShareRewardConfig& row) { m_mShareReward[row.m_nId] = row; }

void GameData::clearProgressState() {
    m_nMacaron1 = 0;
    m_nMacaron2 = 0;
    m_vOwnPets.clear();
    m_mPetConfig.clear();
    m_vAchieveData.clear();
    m_mAchieveConfig.clear();
    m_vCurrentTasks.clear();
    m_nLadderNum = 0;
    m_nDreamPlayNum = 0;
    m_mShareReward.clear();
    m_nInviteListSize = 0;
    m_vClaimedInviteRewards.clear();
    m_vTaskEvents.clear();
    m_vAchieveEvents.clear();
}

void GameData::updateTaskTarget(std::string code) { m_vTaskEvents.push_back(std::move(code)); }

void GameData::updateAchieveData(std::string code) { m_vAchieveEvents.push_back(std::move(code)); }

PetData* GameData::getPetData(int petId) {
    for (PetData& pet : m_vOwnPets) {
        if (pet.m_nId == petId) {
            return &pet;
        }
    }
    return nullptr;
}

PetData* GameData::getCurrentPetData() { return m_nCurrentPetId == 0 ? nullptr : getPetData(m_nCurrentPetId); }

int GameData::getPetBattleScore(int petId) {
    const PetData* pet = getPetData(petId);
    const auto row = m_mPetBattleScores.find(petId);
    if (pet == nullptr || row == m_mPetBattleScores.end() || pet->m_nLevel < 1 ||
        static_cast<size_t>(pet->m_nLevel) > row->second.size()) {
        return 0;
    }
    return row->second[static_cast<size_t>(pet->m_nLevel - 1)];
}

void GameData::getPetSkillCom(std::vector<int>& list, int petId, int skill) {
    const auto row = m_mPetSkillLists.find(petId);
    if (row == m_mPetSkillLists.end() || skill < 1 || static_cast<size_t>(skill) > row->second.size()) {
        return;
    }
    const std::vector<int>& entry = row->second[static_cast<size_t>(skill - 1)];
    list.insert(list.end(), entry.begin(), entry.end());
}

void GameData::setPetBattleTable(int petId, const std::vector<int>& battleScores,
                                 const std::vector<std::vector<int>>& skillLists) {
    m_mPetBattleScores[petId] = battleScores;
    m_mPetSkillLists[petId] = skillLists;
}

void GameData::clearPetBattleTable() {
    m_nCurrentPetId = 0;
    m_mPetBattleScores.clear();
    m_mPetSkillLists.clear();
}
