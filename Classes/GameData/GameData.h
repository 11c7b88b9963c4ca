#pragma once
// The game-state facade: the one way the rest of the game reaches player
// state. It forwards each request in one step to the state component that
// owns it, and keeps a few values of its own: the version-check values,
// the player's head icon and user name, the finished tutorial steps, flags
// that live until the program ends, the award text of the last award and
// the save stream of the player record "userData.txt". Components not
// written yet are stood in for by plain values that tests fill (tasks,
// dream plays, invites).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "GameData/AchieveConfig.h"
#include "GameData/AchieveData.h"
#include "GameData/CheckPoint.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameData/Reward.h"
#include "GameData/ShareRewardConfig.h"
#include "GameData/TaskData.h"
#include "GameData/ToolConfigData.h"
#include "Vesk/Vesk_Ext_DataStream.h"
#include "object/Ref.h"

class AchieveComponent;
class ActivityComponent;
class ActivityData;
class DreamComponent;
class FBComponent;
class LadderComponent;
class LadderConfigData;
class LevelComponent;
class LifeComponent;
class PetComponent;
class RankData;
class ResComponent;
class ShopComponent;
class ShopGoodsConfig;
class Tool;
class ToolComponent;

class GameData : public eng::Ref {
public:
    // Created on first use, never released. The construction fetches the
    // state components, in the order in which those with a table read it.
    static GameData* getInstance();
    // Whether the facade exists yet (asking does not create it).
    static bool hasInstance();

    ~GameData() override;
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- start-up (the loading step calls it once) ----
    // Logs the start of the player data and reads the boss table; then the
    // day's sale-shop goods.
    void InitGameData();
    // The backend's reply to "userLogin": its "activityData" goes to the
    // activity component.
    void NET_getServerUserData(bool ok, const std::string& body);

    // ---- the player record "userData.txt" ----
    // The file name at the root of the writable directory.
    static const char* const kUserDataFile;
    // Marks the record changed. It is written once, at the end of the
    // frame, however many changes the frame made; nothing is written before
    // a record was loaded or made (the file would lose the player's state).
    void saveUserDataLocal();
    // Writes the record now when it has unsaved changes (going to the
    // background, the end of the program, a level's result, a change of
    // gold). False when a write was due and failed: the state stays in
    // memory, marked, and the next write takes it.
    bool flushUserData();
    bool hasUnsavedUserData() const { return m_bUserDataDirty; }
    // Writes what is unsaved, then saves nothing until a record is loaded
    // again (the end of the program).
    void closeUserData();
    // Loads the record into the components, or starts a new player for a
    // missing file or one that does not load; such a file is first kept
    // aside under a new name (one log line names it). Then the free pets.
    void loadLocalUserData();
    // Logs "init new userData,first play!!", sets the new-player values
    // and writes them.
    void createNewDataFile();
    // The new-player values: head icon 1 to 19, the achievements, 10 gold,
    // 500 silver, 1000 prestige, 5 lives, level 1 open, an empty stock of
    // every tool, the free pets.
    void initUserData();
    // "ver:1.50"; a record of any other version is not read.
    static std::string getDataVersion();
    static bool isCurrentVersion(const std::string& text);
    // The save stream: the record's bytes (unscrambled) as last written or
    // read.
    const Vesk_Ext_DataStream& getSaveStream() const { return m_saveStream; }

    // ---- own values ----
    std::string getUserName() const { return m_sUserName; }
    // Replaces the user name (not saved here).
    void setUserName(const std::string& name) { m_sUserName = name; }
    // A copy of the finished tutorial steps, in the order they were done.
    std::vector<int> getGuideIndex() const { return m_vGuideIndex; }
    // False when the step is recorded already; otherwise appends it and
    // saves.
    bool setGuideIndex(int id);
    // Empties the finished steps and clears the tutorial-active flag.
    bool clearGuideData();
    void setAwardInfo(const std::string& text) { m_sAwardInfo = text; }
    std::string getAwardInfo() const { return m_sAwardInfo; }
    void setIsControlMoneyChange(bool hold) { m_bControlMoneyChange = hold; }
    bool getIsControlMoneyChange() const { return m_bControlMoneyChange; }
    // The document written as compact JSON into the facade's buffer.
    std::string JsonGetString(const rapidjson::Document& document);

    // ---- lives ----
    int getCurrentLife() const;
    // Seconds since the epoch of the next refill; 0 for none.
    int getLifeRecoveryTime() const;
    bool useLife();
    void buyLifeUseMoney(int kind, std::function<void(bool)> callback);
    void buyLifeUsePrestige(std::function<void(bool)> callback);
    int getFullLifeTime() const;

    // ---- currencies (GameData_Economy.cpp) ----
    int getMoney() const;
    int getCoin() const;
    int getMacaron1() const;
    int getMacaron2() const;
    int getPrestige() const;
    bool AddMacaron1(unsigned int n);
    bool buySilver(int pack);
    // False until the first store purchase has been credited.
    bool isFirstCharge() const;

    // ---- the rating reward ----
    static constexpr unsigned int kCommentRewardGold = 5;
    // 5 gold for rating the game, once per run of the program: true when
    // paid now; false, with nothing changed, when it was paid before in this
    // run. Not saved.
    bool getCommentReward();
    // The flags that live until the program ends (the rating reward, the
    // control-money-change flag) back at their start values.
    void resetRunFlags();

    // ---- level records ----
    CheckPoint* getCheckpointFromUserData(int levelId);
    // Id of the newest open level; -1 without records.
    int getCurrentCheckpointId() const;
    // How many levels the player has opened (one record each).
    int getCheckpointCount() const;
    bool cleanCheckPoint(int levelId, int score, int stars, Reward& reward);
    int cleanHideLevel(int levelId, bool won);
    int buyHideLevel(int levelId);
    void setCurUnderwayLevelId(int levelId);
    int getCurUnderwayLevelId() const;

    // ---- pets ----
    PetConfigData* getPetById(int petId);
    PetData* getPetData(int petId);
    PetData* getCurrentPetData();
    void getOwnPetList(std::vector<PetData*>& list);
    void getAllPetList(std::vector<PetConfigData*>& list);
    bool buyPet(int petId, int way);
    bool addNewPet(int petId);
    bool feedPet(int petId, int n);
    bool setCurrentPet(int petId);
    bool buyPetTalent(int petId, int talent);
    int getPetBattleScore(int petId);
    void getPetSkillCom(std::vector<int>& list, int petId, int k);
    bool addCurrentPetSp(int amount, int petId);
    bool clearCurrentPetSp(int petId);

    // ---- achievements ----
    void getAchieveDataList(std::vector<AchieveData*>& list);
    bool collectAchieveReward(int id);
    AchieveConfig* getAchieveConfig(int id);
    // Applies an achievement code at once.
    void updateAchieveData(std::string code);
    AchieveData* findAchieveData(int id);
    int getAchieveCompleteNum();

    // ---- social login and ladder ----
    bool isFBReward() const;
    // The social login, each one call of the social-login component.
    void FBLogin();
    void FBLogout();
    bool isFBLogined() const;
    int getLadderScore() const;
    int getLadderNum() const;

    // ---- ladder (GameData_Ladder.cpp): each forwards in one step ----
    void getLadderData();
    bool startLadderLevel(int type);
    bool endLadderLevel(int score);
    int getLadderReward();
    int startTurntable();
    bool getTurntableReward(int index);
    int getBuyTurntableMoney();
    int getJJCTime();
    int getRank();
    LadderConfigData* getLadderConfig(int rank);
    int getRankConfigSize();
    // Wheel spins: above 0 free spins left, else minus the paid ones.
    int getTurntableNum() const;
    // A copy of the ranking; the rows stay the ladder component's.
    std::vector<RankData*> getLadderRankData() const;

    // ---- tools (GameData_Economy.cpp) ----
    ToolConfigData* getToolById(int id);
    Tool* getToolFromUserData(int id);
    bool useTool(int id);
    // Purchase kind 1 to 3, tool id, pack from 1.
    bool buyTool(int kind, int id, int pack);
    bool addGuideTool(int id);
    bool canUseTool(int id, std::string& text);
    void getUseToolList(std::vector<int>& list);
    bool isToolUnlock(int id);

    // ---- activities (GameData_Economy.cpp) ----
    void getActivityList(std::vector<ActivityData*>& list);
    ActivityData* getActivity(int id);
    bool getIsNewActivity();
    void setIsNewActivity(bool isNew);
    int getToolActivityCountdown();
    void setDiscountActivityState(int pack);
    std::string getDiscountActivityState();

    // ---- daily sale shop (GameData_Economy.cpp) ----
    // 1 bought, 0 refused, -1 lives full.
    int buyShopGoods(int id);
    ShopGoodsConfig* getShopGoodsByLvId(int group, int id);
    bool refreshListData();

    // Tasks, dream mode and invites as the badges of the map buttons read
    // them. The task list is appended to with records the game state keeps
    // owning. A keyed lookup of a missing row gives null and one log line.
    bool getCurrentTaskList(std::vector<TaskData*>& list);
    int getDreamPlayNum() const { return m_nDreamPlayNum; }
    ShareRewardConfig* getShareRewardById(int tier);
    int getInviteListSize() const { return m_nInviteListSize; }
    std::vector<int> getAllReward() const { return m_vClaimedInviteRewards; }

    void setCurrentTasks(const std::vector<TaskData>& tasks);
    void setDreamPlayNum(int plays) { m_nDreamPlayNum = plays; }
    void setShareRewardConfig(const ShareRewardConfig& row);
    void setInviteListSize(int friends) { m_nInviteListSize = friends; }
    void setClaimedInviteRewards(const std::vector<int>& tiers) { m_vClaimedInviteRewards = tiers; }
    // Task event codes ("2_12_1_18": kind, level, count, type) for the task
    // component. Until it exists they are kept here, in the order they
    // came, and read back with getTaskEvents.
    void updateTaskTarget(std::string code);
    const std::vector<std::string>& getTaskEvents() const { return m_vTaskEvents; }
    // Empties everything the setters above filled, and the task codes kept.
    void clearProgressState();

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
    // The buy-lives dialog's switch: while on, the full-lives local
    // notification may be scheduled when the game goes to the background.
    // On at every start; not saved.
    bool m_bLifeFullNotify = true;

private:
    GameData();

    // The record's fields in file order, from their owners.
    void writeUserData(Vesk_Ext_DataStream& stream);
    // Writes the record now.
    bool writeUserDataNow();
    // Moves an existing record that does not load out of the way; false
    // when it could not be moved (it must then not be overwritten).
    bool keepDamagedRecordAside(const std::string& path, const char* reason);
    // The pets of price kind 0, the current pet, and pet 6 past level 30.
    void grantFreePets();
    void scheduleUserDataWrite();

    LifeComponent* m_pLifeComponent = nullptr;
    ResComponent* m_pResComponent = nullptr;
    ToolComponent* m_pToolComponent = nullptr;
    FBComponent* m_pFBComponent = nullptr;
    LevelComponent* m_pLevelComponent = nullptr;
    PetComponent* m_pPetComponent = nullptr;
    ShopComponent* m_pShopComponent = nullptr;
    LadderComponent* m_pLadderComponent = nullptr;
    AchieveComponent* m_pAchieveComponent = nullptr;
    DreamComponent* m_pDreamComponent = nullptr;
    ActivityComponent* m_pActivityComponent = nullptr;
    std::string m_sUserName;
    Vesk_Ext_DataStream m_saveStream;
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

    bool m_bControlMoneyChange = false;
    bool m_bCommentReward = false;
    std::string m_sAwardInfo;
    // A record was loaded or made: saving may write the file.
    bool m_bUserDataReady = false;
    // A damaged record could not be kept aside: it is never written over.
    bool m_bUserDataBlocked = false;
    bool m_bUserDataDirty = false;

    std::vector<TaskData> m_vCurrentTasks;
    int m_nDreamPlayNum = 0;
    std::map<int, ShareRewardConfig> m_mShareReward;
    int m_nInviteListSize = 0;
    std::vector<int> m_vClaimedInviteRewards;
    std::vector<std::string> m_vTaskEvents;
};
