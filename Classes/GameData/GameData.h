#pragma once
// The game-state facade: the one way the rest of the game reaches player
// state. It forwards each request in one step to the state component that
// owns it, and keeps a few values of its own: the version-check values,
// the player's head icon and user name, the finished tutorial steps, flags
// that live until the program ends and the award text of the last award.
// Components not written yet are stood in for by plain values that tests
// fill (the level list, pets, achievements, tasks, ladder, invites).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "GameData/AchieveConfig.h"
#include "GameData/AchieveData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameData/ShareRewardConfig.h"
#include "GameData/TaskData.h"
#include "GameData/ToolConfigData.h"
#include "object/Ref.h"

class ActivityComponent;
class ActivityData;
class DreamComponent;
class Tool;
class ToolComponent;

class GameData : public eng::Ref {
public:
    // Created on first use, never released. The construction fetches the
    // state components, in the order in which those with a table read it.
    static GameData* getInstance();

    ~GameData() override;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- start-up (the loading step calls it once) ----
    // Logs the start of the player data and reads the boss table.
    void InitGameData();

    // ---- own values ----
    std::string getUserName() const { return m_sUserName; }
    // Replaces the user name (not saved here).
    void setUserName(const std::string& name) { m_sUserName = name; }
    // A copy of the finished tutorial steps, in the order they were done.
    std::vector<int> getGuideIndex() const { return m_vGuideIndex; }
    // False when the step is recorded already; otherwise appends it.
    bool setGuideIndex(int id);
    // Empties the finished steps and clears the tutorial-active flag.
    bool clearGuideData();
    void setAwardInfo(const std::string& text) { m_sAwardInfo = text; }
    std::string getAwardInfo() const { return m_sAwardInfo; }
    void setIsControlMoneyChange(bool hold) { m_bControlMoneyChange = hold; }
    bool getIsControlMoneyChange() const { return m_bControlMoneyChange; }
    // The document written as compact JSON into the facade's buffer.
    std::string JsonGetString(const rapidjson::Document& document);

    // ---- tools ----
    ToolConfigData* getToolById(int id);
    Tool* getToolFromUserData(int id);
    bool useTool(int id);
    bool addGuideTool(int id);
    bool canUseTool(int id, std::string& text);
    void getUseToolList(std::vector<int>& list);
    bool isToolUnlock(int id);

    // ---- activities ----
    void getActivityList(std::vector<ActivityData*>& list);
    ActivityData* getActivity(int id);
    bool getIsNewActivity();
    void setIsNewActivity(bool isNew);
    int getToolActivityCountdown();

    // ---- level list ----
    // Id of the player's newest open level (the last entry of the level
    // list); -1 when the list is empty.
    int getCurrentCheckpointId() const;
    // How many levels the player has opened (one record each).
    int getCheckpointCount() const { return static_cast<int>(m_vCheckpointIds.size()); }
    // Filling the level list, in the order the levels opened.
    void addCheckpointId(int levelId);
    void clearCheckpoints();

    // Pets, achievements, tasks, ladder, dream mode and invites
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
    void setDreamPlayNum(int plays) { m_nDreamPlayNum = plays; }
    void setShareRewardConfig(const ShareRewardConfig& row);
    void setInviteListSize(int friends) { m_nInviteListSize = friends; }
    void setClaimedInviteRewards(const std::vector<int>& tiers) { m_vClaimedInviteRewards = tiers; }
    // Empties everything the setters above filled, and the event codes
    // kept.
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

    // Task and achievement event codes ("2_12_1_18": kind, level, count,
    // type; "29_1": achievement id and amount) for the task and achievement
    // components. Until those exist the codes are kept here, in the order
    // they came, and read back with getTaskEvents / getAchieveEvents.
    void updateTaskTarget(std::string code);
    void updateAchieveData(std::string code);
    const std::vector<std::string>& getTaskEvents() const { return m_vTaskEvents; }
    const std::vector<std::string>& getAchieveEvents() const { return m_vAchieveEvents; }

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

    // Values of the version-check reply, stored and read by the title screen.
    int m_nRateOpen = 0;
    int m_nShopOpen = 1;
    std::string m_sGameVersion;
    int m_nForceUpdate = 0;
    // The player's head-icon number (1 to 19; 0 until a player record).
    int m_nHeadIcon = 0;
    // Set by the tutorial overlay while a guide runs.
    bool m_bGuideRunning = false;
    // The level map's scroll position, and whether it has placed itself on
    // the newest level in this run.
    float m_fMapOffset = 0.0f;
    bool m_bMapPositioned = false;

private:
    GameData();

    ToolComponent* m_pToolComponent = nullptr;
    DreamComponent* m_pDreamComponent = nullptr;
    ActivityComponent* m_pActivityComponent = nullptr;
    std::string m_sUserName;
    std::vector<int> m_vGuideIndex;
    rapidjson::Document m_requestDocument;
    rapidjson::StringBuffer m_outputBuffer;

    void watchRestore();
    void watchStore(int endTime);
    void watchTick();
    void watchStartTick();
    void watchStopTick();
    bool m_bWatchRestored = false;
    int m_nWatchEndTime = -1;
    int m_nWatchSecondsLeft = 0;

    bool m_bLocalNotification = true;
    bool m_bControlMoneyChange = false;
    std::string m_sAwardInfo;

    std::vector<int> m_vCheckpointIds;

    int m_nMacaron1 = 0;
    int m_nMacaron2 = 0;
    std::vector<PetData> m_vOwnPets;
    std::map<int, PetConfigData> m_mPetConfig;
    std::vector<AchieveData> m_vAchieveData;
    std::map<int, AchieveConfig> m_mAchieveConfig;
    std::vector<TaskData> m_vCurrentTasks;
    int m_nLadderNum = 0;
    int m_nDreamPlayNum = 0;
    std::map<int, ShareRewardConfig> m_mShareReward;
    int m_nInviteListSize = 0;
    std::vector<int> m_vClaimedInviteRewards;
    int m_nCurrentPetId = 0;
    std::map<int, std::vector<int>> m_mPetBattleScores;
    std::map<int, std::vector<std::vector<int>>> m_mPetSkillLists;
    std::vector<std::string> m_vTaskEvents;
    std::vector<std::string> m_vAchieveEvents;
};
