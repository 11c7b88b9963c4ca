#pragma once
// The game-state facade: the one way the rest of the game reaches player
// state. It holds, for now, the player's level list (by level id) and the
// tool table the board asks about.

#include <cstdint>
#include <map>
#include <vector>

#include "GameData/AchieveConfig.h"
#include "GameData/AchieveData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameData/ShareRewardConfig.h"
#include "GameData/TaskData.h"
#include "GameData/ToolConfigData.h"

class GameData {
public:
    // Created on first use, never released.
    static GameData* getInstance();

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Id of the player's newest open level (the last entry of the level
    // list); -1 when the list is empty.
    int getCurrentCheckpointId() const;
    // The tool table row of an id; null (and one log line) when the table
    // has no such row.
    ToolConfigData* getToolById(int id);

    // Filling the state: the level list in the order the levels opened,
    // and the tool table keyed by tool id (a row for a known id replaces it).
    void addCheckpointId(int levelId);
    void clearCheckpoints();
    void setToolConfig(const ToolConfigData& row);
    void clearToolConfig();

    // Pets, achievements, tasks, ladder, activities, dream mode and invites
    // as the badges of the map and settings buttons read them. Lists are
    // emptied (or appended to, for the tasks) and filled with records the
    // game state keeps owning. A keyed lookup of a missing row gives null
    // and one log line.
    int getMacaron1() const { return m_nMacaron1; }
    int getMacaron2() const { return m_nMacaron2; }
    void getOwnPetList(std::vector<PetData*>& list);
    PetConfigData* getPetById(int id);
    void getAllPetList(std::vector<PetConfigData*>& list);
    void getAchieveDataList(std::vector<AchieveData*>& list);
    AchieveConfig* getAchieveConfig(int id);
    bool getCurrentTaskList(std::vector<TaskData*>& list);
    int getLadderNum() const { return m_nLadderNum; }
    bool getIsNewActivity() const { return m_bIsNewActivity; }
    int getDreamPlayNum() const { return m_nDreamPlayNum; }
    ShareRewardConfig* getShareRewardById(int tier);
    int getInviteListSize() const { return m_nInviteListSize; }
    std::vector<int> getAllReward() const { return m_vClaimedInviteRewards; }

    void setMacarons(int macaron1, int macaron2);
    void setOwnPets(const std::vector<PetData>& pets);
    void setPetConfig(const PetConfigData& row);
    void setAchieveData(const std::vector<AchieveData>& records);
    void setAchieveConfig(const AchieveConfig& row);
    void setCurrentTasks(const std::vector<TaskData>& tasks);
    void setLadderNum(int plays) { m_nLadderNum = plays; }
    void setIsNewActivity(bool isNew) { m_bIsNewActivity = isNew; }
    void setDreamPlayNum(int plays) { m_nDreamPlayNum = plays; }
    void setShareRewardConfig(const ShareRewardConfig& row);
    void setInviteListSize(int friends) { m_nInviteListSize = friends; }
    void setClaimedInviteRewards(const std::vector<int>& tiers) { m_vClaimedInviteRewards = tiers; }
    // Empties everything the setters above filled.
    void clearProgressState();

    // The pet a level is played with and what the board asks of the pet
    // table: the owned pet records, the battle-score bonus percent of a pet
    // at its level, and its skill lists (pairs of removal kind and shot
    // count) by skill index from 1. Filled with setCurrentPetId and
    // setPetBattleTable; emptied by clearPetBattleTable.
    PetData* getCurrentPetData();
    PetData* getPetData(int petId);
    // 0 for a pet not owned or a level beyond the table.
    int getPetBattleScore(int petId);
    // Appends skill list `skill` of the pet; nothing for an index outside
    // 1 to the number of lists.
    void getPetSkillCom(std::vector<int>& list, int petId, int skill);
    void setCurrentPetId(int petId) { m_nCurrentPetId = petId; }
    int getCurrentPetId() const { return m_nCurrentPetId; }
    // battleScores: entry level - 1 per pet level; skillLists: one per skill
    // index from 1. A second call for an id replaces its entry.
    void setPetBattleTable(int petId, const std::vector<int>& battleScores,
                           const std::vector<std::vector<int>>& skillLists);
    void clearPetBattleTable();

    // Whether the full-lives local notification may be scheduled when the
    // game goes to the background. On from the start; nothing clears it.
    bool isLocalNotificationOn() const { return m_bLocalNotification; }

    // The 3-hour gift countdown (GameData_Watch.cpp). Its end time is kept
    // under "watchTime": -1 none, 0 the gift is ready, else the end in
    // seconds since the epoch; a 1 s tick counts it down while the game
    // runs. Start: 10800 s from now. Time: -1 none, 0 ready, else the
    // seconds to the end time. Collect: back to none.
    void WATCH_startTime();
    int WATCH_getTime();
    void WATCH_collect();

private:
    GameData() = default;

    void watchRestore();
    void watchStore(int endTime);
    void watchTick();
    void watchStartTick();
    void watchStopTick();
    bool m_bWatchRestored = false;
    int m_nWatchEndTime = -1;
    int m_nWatchSecondsLeft = 0;

    bool m_bLocalNotification = true;

    std::vector<int> m_vCheckpointIds;
    std::map<int, ToolConfigData> m_mToolConfig;

    int m_nMacaron1 = 0;
    int m_nMacaron2 = 0;
    std::vector<PetData> m_vOwnPets;
    std::map<int, PetConfigData> m_mPetConfig;
    std::vector<AchieveData> m_vAchieveData;
    std::map<int, AchieveConfig> m_mAchieveConfig;
    std::vector<TaskData> m_vCurrentTasks;
    int m_nLadderNum = 0;
    bool m_bIsNewActivity = false;
    int m_nDreamPlayNum = 0;
    std::map<int, ShareRewardConfig> m_mShareReward;
    int m_nInviteListSize = 0;
    std::vector<int> m_vClaimedInviteRewards;
    int m_nCurrentPetId = 0;
    std::map<int, std::vector<int>> m_mPetBattleScores;
    std::map<int, std::vector<std::vector<int>>> m_mPetSkillLists;
};
