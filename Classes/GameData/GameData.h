#pragma once
// The game-state facade: the one way the rest of the game reaches player
// state. It forwards each request in one step to the state component that
// owns it, and keeps a few values of its own: the version-check values,
// the player's head icon and user name, the finished tutorial steps, flags
// that live until the program ends, the award text of the last award and
// the save stream of the player record "userData.txt", the start-up
// sequence with the login, and small timers and reminders of its own (the
// waiting dialog, the rating reward, the extra-time prices, the 3-hour gift
// countdown, the pet suggestions of the map).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "GameData/AchieveConfig.h"
#include "GameData/AchieveData.h"
#include "GameData/CheckPoint.h"
#include "GameData/CheckpointResult.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameData/Reward.h"
#include "GameData/ShareRewardConfig.h"
#include "GameData/TaskConfig.h"
#include "GameData/TaskData.h"
#include "GameData/ToolConfigData.h"
#include "Vesk/Vesk_Ext_DataStream.h"
#include "object/Ref.h"

class AchieveComponent;
class ActivityComponent;
class ActivityData;
class DreamComponent;
class FBComponent;
class Friend;
class FriendComponent;
class FriendMessage;
class GiftComponet;
class GiftConfigData;
class GiftData;
class LadderComponent;
class LadderConfigData;
class LevelComponent;
class LifeComponent;
class MallComponet;
class MallConfigData;
class MallData;
class PetComponent;
class RankData;
class ResComponent;
class ShopComponent;
class ShopGoodsConfig;
class TaskComponent;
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

    // ---- start-up and login (GameLogic/GameData_Startup.cpp) ----
    // The start-up sequence, run once by the loading step: the boss table,
    // the player record loaded or made and the login sent (not waited
    // for), the day's sale-shop goods, the ladder plays, the day's tasks.
    void InitGameData();
    // Loads the player record (or makes a new one), then logs in.
    void userLogin();
    // Sends "userLogin" with {"userName":..,"deviceNumber":..}, compact.
    void loginToServer();
    // Where the device identifier the platform reported comes from (the
    // delegate installs the platform bridge's), and the identifier; empty
    // without a source.
    static void setDeviceIdSource(std::function<std::string()> source);
    static std::string getDeviceId();
    // The login's reply (main thread). A failure is logged and the game
    // goes on with the local record. A reply object names the player only
    // while the local user name is empty, its "activityData" goes to the
    // activity component, and the record is then saved. A reply without
    // "userName" empties the name and logs in once more, at most once per
    // start; a reply that is not an object, or whose "userName" is not a
    // text, is a failed login.
    void NET_getServerUserData(bool ok, const std::string& body);

    // ---- the player record "userData.txt" ----
    // The file name at the root of the writable directory.
    static const char* const kUserDataFile;
    // Marks the record changed. It is written once, at the end of the
    // frame, however many changes the frame made; nothing is written before
    // a record was loaded or made (the file would lose the player's state).
    // The stored settings changed in a frame are written then too. Inside
    // a SaveStep both go with the step.
    void saveUserDataLocal();
    // Writes the record, and the stored settings, now when they have
    // unsaved changes (going to the background, the end of the program, a
    // level's result, a change of gold, the close of a SaveStep). False
    // when a write was due and failed: the state stays in memory, marked,
    // and the next write takes it.
    bool flushUserData();
    bool hasUnsavedUserData() const { return m_bUserDataDirty; }
    // Writes what is unsaved, then saves nothing until a record is loaded
    // again (the end of the program).
    void closeUserData();
    // Loads the record into the components, or starts a new player for a
    // missing file or one that does not load; such a file is first kept
    // aside under a new name (one log line names it). A record that is cut
    // short or holds values out of their range loads, its values brought
    // into range, with one warning line and a copy of the file kept aside.
    // The purchase marks after the fields go to the currency component.
    // Then the free pets.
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
    // Replaces the user name (not saved here). A name given starts the
    // reports of the payment records kept from earlier runs.
    void setUserName(const std::string& name);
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

    // The gold the rating reward pays (getCommentReward).
    static constexpr unsigned int kCommentRewardGold = 5;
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
    // The answer of buyHideLevel when the bribe is refused for another
    // reason than the silver (see LevelComponent::buyHideLevel).
    static constexpr int kHideLevelRefused = -2;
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

    // ---- ladder values ----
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

    // ---- gold purchases, gift packs and mall items (GameData_Economy.cpp) ----
    // Store pack 1 to 5 on a channel (the screens pass 0).
    bool buyCoin(int pack, int channel);
    GiftConfigData* getGiftConfigData(int id);
    void getGiftDataList(std::vector<GiftData*>& list);
    bool buyGift(int id);
    MallConfigData* getMallConfigDataByID(int id);
    void getMallDataList(std::vector<MallData*>& list);
    bool buyCommodity(int id);

    // ---- daily sale shop (GameData_Economy.cpp) ----
    // 1 bought, 0 refused, -1 lives full.
    int buyShopGoods(int id);
    ShopGoodsConfig* getShopGoodsByLvId(int group, int id);
    bool refreshListData();

    // ---- daily tasks ----
    // Appends today's tasks, which the task component keeps owning.
    bool getCurrentTaskList(std::vector<TaskData*>& list);
    TaskConfig* getTaskById(int id);
    TaskData* findTaskData(int id);
    TaskData* findTaskDataByIndex(int index);
    bool collectTaskReward(int id);
    bool changeNewTask(int id);
    int getTaskCompleteNum();
    // Applies a task event code at once.
    void updateTaskTarget(std::string code);
    // Tests: told of every task event code updateTaskTarget is given, before
    // the task component applies it. An empty function removes it.
    using TaskCodeObserver = std::function<void(const std::string& code)>;
    static void setTaskCodeObserver(TaskCodeObserver observer);

    // ---- dream mode ----
    int getDreamPlayNum() const;
    int getCurRewardCount() const;
    int getDreamSceneId() const;
    int getBuyDreamNumCoin() const;
    void updateDreamData();
    void startDreamBattle();
    bool reduceDreamNum();
    bool buyDreamReward(int n);
    void getDreamReward(int n);
    void finishDreamBattle();

    // ---- social login, friends and invitations (GameData_Social.cpp) ----
    // Each forwards in one step to the social-login or the friends
    // component.
    void FBLogin();
    void FBLogout();
    bool isFBLogined() const;
    bool isFBReward() const;
    std::string getFBId() const;
    std::string getFBName() const;
    std::string getFBIcon() const;
    void getGameFriendList(std::vector<Friend*>& list);
    void getFriendCheckpointData(int levelId, std::vector<CheckpointResult>& rows);
    Friend* getFriendByUUID(const std::string& userName);
    void getOtherFriendList(std::vector<Friend*>& list);
    bool getCanInviteList(std::vector<Friend*>& list);
    bool inviteFriend(const std::vector<Friend*>& friends);
    int getInviteListSize() const;
    bool getInviteReward(int tier);
    ShareRewardConfig* getShareRewardById(int tier);
    std::vector<int> getAllReward() const;
    void visitFriends(const std::vector<Friend*>& friends, int type);
    void getReceiveMessage();
    void getSendMessage();
    void getSendedMessageList(std::vector<FriendMessage*>& list);
    std::vector<FriendMessage*> getFriendMessageList() const;
    bool addVisitedFriend(const std::vector<Friend*>& friends);
    void getPushFriendsList();
    void getPushFriend(std::vector<Friend*>& list);
    bool addPushFriend(Friend* pushFriend);
    bool deleteFriend(Friend* removed);
    Friend* getFriendFromGetMessage(const std::string& userName);
    Friend* getFriendFromGetPushList(const std::string& userName);

    // Forgets what this run paid or showed once (the rating reward, the pet
    // suggestions).
    void clearProgressState();

    // ---- timers and reminders (GameData_Timers.cpp) ----
    // Shows the modal waiting dialog for `seconds`, at least 10, and
    // removes it; the UI kit installs how (the game state draws nothing).
    struct WaitDialogHost {
        std::function<void(float seconds)> show;
        std::function<void()> remove;
    };
    static void setWaitDialogHost(WaitDialogHost host);
    void showWaitDlg(float seconds);
    void removeWaitDlg();
    // Pays the rating reward, 5 gold, once per run of the program: true
    // when it paid.
    bool getCommentReward();
    // Gold for extra time of a timed level: options 1, 2 and 3 cost 2, 3
    // and 4; -1 for any other option.
    int getCountdownValue(int option);
    // Takes the option's gold (any other option costs 0); false when the
    // gold is short.
    bool buyCountdown(int option);

    // The 3-hour gift countdown. Its end time is kept under "watchTime":
    // -1 none, 0 the gift is ready, else the end in seconds since the
    // epoch; a 1 s tick counts whole ticks down while the game runs.
    // Restored by the constructor.
    void initWatch();
    // End time now + 10800 s, stored; the tick starts.
    void WATCH_startTime();
    // -1 none, 0 ready, else the seconds to the end time (0 or less once
    // it has passed without the tick reaching 0).
    int WATCH_getTime();
    // Pays the gift (5 macaron 1, 2 macaron 2) when it is ready (end time
    // 0, or one that has passed) and sets the countdown to none; otherwise
    // changes nothing.
    void WATCH_collect();
    void startWatchSchedule();
    void stopWatchSchedule();
    void scheduleUpdate(float dt);

    // The map's suggestions: the last owned pet whose next feeding the
    // macarons cover, and the first pet for sale in macarons, not owned,
    // whose price they cover; 0 for none or once the suggestion was shown
    // in this run.
    int showPetUpPushBox();
    void setIsShowPetUpPushBox() { m_bPetUpPushShown = true; }
    int showPetBuyPushBox();
    void setIsShowPetBuyPushBox() { m_bPetBuyPushShown = true; }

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
    FriendComponent* m_pFriendComponent = nullptr;
    LevelComponent* m_pLevelComponent = nullptr;
    PetComponent* m_pPetComponent = nullptr;
    ShopComponent* m_pShopComponent = nullptr;
    LadderComponent* m_pLadderComponent = nullptr;
    AchieveComponent* m_pAchieveComponent = nullptr;
    TaskComponent* m_pTaskComponent = nullptr;
    DreamComponent* m_pDreamComponent = nullptr;
    ActivityComponent* m_pActivityComponent = nullptr;
    GiftComponet* m_pGiftComponet = nullptr;
    MallComponet* m_pMallComponet = nullptr;
    std::string m_sUserName;
    Vesk_Ext_DataStream m_saveStream;
    std::vector<int> m_vGuideIndex;
    rapidjson::Document m_requestDocument;
    rapidjson::StringBuffer m_outputBuffer;

    void watchStore(int endTime);
    int m_nWatchEndTime = -1;
    int m_nWatchSecondsLeft = 0;
    bool m_bCommentRewardTaken = false;
    bool m_bPetUpPushShown = false;
    bool m_bPetBuyPushShown = false;
    // The login was sent again in this start after a reply without a name.
    bool m_bLoginRepeated = false;

    bool m_bControlMoneyChange = false;
    std::string m_sAwardInfo;
    // A record was loaded or made: saving may write the file.
    bool m_bUserDataReady = false;
    // A damaged record could not be kept aside: it is never written over.
    bool m_bUserDataBlocked = false;
    bool m_bUserDataDirty = false;
};
