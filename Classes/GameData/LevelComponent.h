#pragma once
// The player's progress through the numbered levels of the map: one
// record per level reached, in level order (the record of level n at
// position n - 1), the last being the newest open level. Records won
// levels, pays silver for newly earned stars, opens the next level, posts
// the task and achievement codes of a win and settles the hidden levels.
// One instance for the whole program.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/CheckPoint.h"
#include "GameData/DataComponent.h"
#include "GameData/Reward.h"

class LevelPoint;

class LevelComponent : public DataComponent {
public:
    // Created on first use, never released.
    static LevelComponent* getInstance();

    // Silver for the first, second and third star of a level.
    static constexpr int kStarReward[3] = {50, 50, 50};
    // Winning the level before this one gives this pet.
    static constexpr int kPetLevel = 31;
    static constexpr int kPetOfLevel = 6;

    // Records a won level (the result screen calls it once per win, with a
    // zeroed reward): the newest open level while it is unwon is a first
    // clear (its record takes the result, its stars are paid from 0 and
    // the next level opens); any other level keeps its best score and
    // stars and pays only the stars above the old record. Posts, in order:
    // "notify_checkpoint_3star" with the id (at once) and task "9_0_1"
    // (next tick) when three stars are first reached, task "8_0_1" (next
    // tick) on a first clear, achievement "24_<stars gained>" and
    // "23_<newest level>" (at once; the next level is not yet added). The
    // record is written last. False, and nothing else, without a map point.
    bool cleanCheckPoint(int levelId, int score, int stars, Reward& reward);
    // Pays the silver for the record's stars above oldStars into the
    // reward's first value and the silver balance.
    void checkpointReward(CheckPoint* record, Reward& reward, int oldStars);
    // Silver for going from oldStars to newStars (0 unless more).
    static int getRewardCoin(int oldStars, int newStars);
    // Id of the newest open level; -1 without records.
    int getCurrentCheckpointId() const;
    // The newest id + 1 while the map has that many level points, else -1.
    int getNextCheckpointId() const;
    // The first record of a level; null for none.
    CheckPoint* getCheckpointFromUserData(int levelId);
    // The stars of every record whose star-total flag is set.
    int getStars() const;

    // Marks the level's hidden level done (a lost battle uses it up too)
    // and, when won, grants one random reward of its list: returns the
    // reward kind (1 gold, 2 silver, 3 macaron 1, 4 tool 1, 5 tool 2,
    // 6 macaron 2), or -1 when nothing was granted. Only the record of that
    // very level is marked. Saves in every case.
    int cleanHideLevel(int levelId, bool won);
    // Bribes the hidden level for its silver price and grants its reward
    // as a win: the answer of cleanHideLevel. -1, and nothing taken, when
    // the silver is short; kHideLevelRefused (-2), and nothing taken,
    // without a hidden level, for a level not reached, or when it is done
    // already: a screen opens the shop only for the first.
    static constexpr int kHideLevelRefused = -2;
    int buyHideLevel(int levelId);

    // The level being started or played.
    void setCurUnderwayLevelId(int levelId) { m_nCurUnderwayLevelId = levelId; }
    int getCurUnderwayLevelId() const { return m_nCurUnderwayLevelId; }

    // Set when a win opened the next level; the level map reads it when it
    // opens and clears it when its unlock sequence starts.
    bool isUnlockPending() const { return m_bUnlockPending; }
    void clearUnlockPending() { m_bUnlockPending = false; }

    // A record for a level with a map point (fourth value 1); null without
    // one.
    static std::unique_ptr<CheckPoint> createNewCheckpoint(int levelId, int score, int stars, bool hideDone,
                                                           bool starTotal);

    // The records in level order (the player record stores and restores
    // them).
    const std::vector<std::unique_ptr<CheckPoint>>& getCheckpointList() const { return m_vCheckpoints; }
    int getCheckpointCount() const { return static_cast<int>(m_vCheckpoints.size()); }
    void setCheckpointList(const std::vector<CheckPoint>& records);
    void addCheckpoint(const CheckPoint& record);

    // ---- the backend's copy of the records (LevelComponent_Sync.cpp) ----
    // Sends the user name and every record as "id|score|stars|hidden", in
    // list order, the open level included, to "updateCheckpointData". The
    // reply is only logged; nothing is retried.
    void updateCheckpointToServer();
    void NET_updateCheckpoint(bool ok, const std::string& body);
    // The server's records (a JSON array of "id|score|stars|hidden" texts)
    // merged into the player's: with no local records, or fewer won levels
    // than server entries, the server's list is taken, each level keeping
    // the better of both sides (higher score, more stars, hidden level done
    // when either says so), then the next level opens; otherwise the first
    // entries keep the higher score and stars and take the server's hidden
    // flag. Posts "notify_get_overwrite_checkpoint" at once. Neither this
    // nor the overwrite saves or uploads.
    void mergeCheckpointData(const rapidjson::Value& serverList);
    // The server's records replace the player's, the next level opens, the
    // map scrolls back to its start and no unlock is pending; posts
    // "notify_get_overwrite_checkpoint" at once.
    void overwriteCheckpointData(const rapidjson::Value& serverList);
    // Both take a server list only when it is an array of texts whose ids
    // run 1, 2 ... n in order (it is downloaded data), with stars cut to 0
    // to 3 and a negative score to 0; any other list is logged and the
    // local records stay, without a notification.
    //
    // A friend's record from "id|score|stars" (missing fields 0); stars and
    // score cut likewise.
    static std::unique_ptr<CheckPoint> createFriendCheckpoint(const std::string& text);
    // The upload's record texts, in list order.
    std::vector<std::string> getCheckpointTexts() const;

    // Block operations nothing calls; they do nothing.
    bool helpUnlockBlock(const std::string& text);
    void unlockBlock(int block);
    void buyBlock(int block, const std::function<void(bool)>& callback);
    bool isCanUnlockBlock(int block);

private:
    LevelComponent() = default;

    static const LevelPoint* levelPoint(int levelId);
    // The record at position id - 1 when it is that level's; null otherwise.
    CheckPoint* hiddenLevelRecord(int levelId);
    // One of the hidden reward pairs, granted; the kind or -1.
    static int grantHiddenReward(const std::vector<int32_t>& rewards);

    // The server list's records in order; false (logged) when it is refused.
    static bool readServerList(const rapidjson::Value& serverList, std::vector<CheckPoint>& records);
    void appendOpenLevel(int levelId);

    std::vector<std::unique_ptr<CheckPoint>> m_vCheckpoints;
    bool m_bUnlockPending = false;
    int m_nCurUnderwayLevelId = 0;
};
