#pragma once
// The ladder (arena) state: the rank table "ladder.xml" and the opponent
// names, the day's opponents with their stored form, the ranking with the
// player's place, and the daily play cycle: the plays left and the day's
// data from the backend, the refresh countdown, the start and end of a
// match, the rank reward in macarons and the prize wheel with its free and
// paid spins. One instance for the whole program, behind the facade.
//
// LadderComponent.cpp holds the construction and the rank table,
// LadderComponent_Ranking.cpp the names, the day's opponents and the
// ranking, LadderComponent_Plays.cpp the backend calls, the countdown, the
// matches, the rewards and the wheel.
//
// Stored settings: "rankData" and "dataTime" (the day's opponents and when
// they were written), "ladderReward", "turntableNum", "turntableReward" and
// "turntableIndex" (the mirrors of the reward and wheel state, restored at
// construction and flushed by every operation that writes them).

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/DataComponent.h"
#include "GameData/LadderConfigData.h"
#include "GameData/RankData.h"

class ActivityComponent;
class ResComponent;

class LadderComponent : public DataComponent {
public:
    // Created on first use, never released.
    static LadderComponent* getInstance();
    ~LadderComponent() override;

    // The player's own row in the ranking.
    static constexpr const char* kPlayerRowName = "tips_1";
    // The ladder weekend, which doubles every macaron prize.
    static constexpr int kLadderActivity = 3;
    static constexpr float kCountdownInterval = 1.0f;
    // A paid play costs 2 to the power |plays left - 1| gold; the power
    // stops at 30 so that the price stays a 32-bit amount.
    static constexpr int kMaxPriceExponent = 30;

    // Everything back to what the construction makes: the countdown
    // stopped, the values zero, the lists and the table empty; then the
    // name list of the game's language and the rank table read again and
    // the stored settings restored. The constructor runs it; tests restart
    // the component with it.
    void reload();

    // ---- the tables (read at construction) ----
    // Appends the lines of a name list to the opponent names; a list of
    // fewer than three lines gives none ("namelist read error!"); a name
    // holding "-" or "|" (the stored form's separators) is dropped.
    void ReadNamelistFile(const std::string& fileName);
    // Fills the rank table from "ladder.xml": each child element of the
    // root is a rank row, each of its child elements a wheel sector, both
    // read by attribute position; a later row of a rank already there is
    // dropped; a row or sector of fewer than four attributes is skipped.
    void ReadLadderConfigFile();
    // The row of a rank; null when the table has none.
    LadderConfigData* getLadderConfig(int rank);
    int getRankConfigSize() const { return static_cast<int>(m_mLadderConfig.size()); }
    const std::vector<std::string>& getNameList() const { return m_vNameList; }

    // ---- the day's opponents and the ranking ----
    // The 1-based place of the player's row; 0 without one.
    int getRank() const;
    // A new day's opponents from the backend's array of scores (an element
    // that is not an integer counts as 0), each with a random name and
    // icon; then stored.
    void initRankConfig(const rapidjson::Value& ladderData);
    // The day's opponents read back from "rankData"; false when nothing is
    // stored. A damaged item (fewer than three fields) is skipped.
    bool loadRankConfig();
    // Writes the day's opponents to "rankData" as "score-name-icon" items
    // joined by "|", and now to "dataTime"; nothing for an empty list.
    void saveRankConfig();
    // The ranking rebuilt from the day's opponents, with the player's row
    // before the first opponent whose score is lower than the ladder score
    // (none when no opponent is lower). Entering places 1 to 3 from 0 or
    // beyond 3 posts "notify_achieve_target" "26_1" at once. The result is
    // how many places the player's place moved.
    int updateRankData();
    std::string getRandomUserName();
    // A head-icon number from 1 to 19, as decimal text.
    std::string getRandomIcon();
    // A copy of the ranking; the rows stay the component's and are valid
    // until the next re-rank.
    std::vector<RankData*> getLadderRankData() const;
    // The day's opponents, in the backend's order.
    std::vector<const RankData*> getOpponentList() const;

    // ---- plays, countdown, rewards and the wheel ----
    // Asks the backend for the plays left ("getLadderNum").
    void getLadderNum();
    void NET_getLadderNum(bool ok, const std::string& body);
    // Asks the backend for the day's data ("getLadderData"), with the
    // waiting dialog for 10 s.
    void getLadderData();
    void NET_getLadderData(bool ok, const std::string& body);
    // The countdown step, every second: below 1 s left the data is asked
    // for again and the countdown stops.
    void updateTime(float elapsed);
    int getJJCTime() const { return m_nJJCTime; }
    // Asks the backend to start a match ("startLadder"). Type 1, a paid
    // play, is refused (false, nothing sent) while no play is left and the
    // gold does not cover the price; type 0 sends without looking.
    bool startLadderLevel(int type);
    // The reply: a paid play is charged now, and when the gold went in the
    // meantime the match does not start ("notify_ladder_start" "0").
    void NET_startLadderLevel(bool ok, const std::string& body);
    // Adds a match's score, re-ranks, and on a change of place to one with
    // a rank row earns its reward (and one free spin at a wheel place).
    // Returns whether a rank reward is pending.
    bool endLadderLevel(int score);
    // 1: the place has a wheel and free spins are left (a spin is due,
    // nothing paid); 0: the place's rank reward was paid now; -1: nothing
    // to claim.
    int getLadderReward();
    // Spends a free spin or buys one and draws a sector of the wheel of the
    // player's place; the sector index, or -1 when the gold does not cover
    // the spin.
    int startTurntable();
    // The weighted draw of a sector of a rank's wheel; 0 without a wheel.
    int getTurntableIndex(int rank);
    // The gold price of a paid spin: 1, 2, 5, 10, 20, 20, ... by |spins|.
    int getBuyTurntableMoney() const;
    // Pays the prize of a sector of the wheel of the player's place while a
    // drawn prize is pending, then clears it and the rank reward; false and
    // no change without a pending prize, a wheel or such a sector.
    bool getTurntableReward(int index);
    // The gold price of a paid play at this many plays left.
    static int getLadderPlayPrice(int playsLeft);

    bool isRankRewardPending() const { return m_bLadderReward; }
    bool isWheelPrizePending() const { return m_bTurntableReward; }
    int getDrawnSector() const { return m_nTurntableIndex; }

    // Plays left today; set only from the backend's replies.
    int m_nLadderNum = 0;
    // The player's ladder score; saved in the player record.
    int m_nLadderScore = 0;
    // Above 0 the free spins left; at 0 or below minus the paid spins
    // taken since the last free spin.
    int m_nTurntableNum = 0;

private:
    LadderComponent();

    // The reward of a row or sector: doubled while the ladder weekend is
    // open, never below 0.
    unsigned int prizeAmount(int amount) const;
    // Pays macarons (each currency posts its change and saves).
    void payMacarons(int macaron1, int macaron2);
    void startCountdown();
    void stopCountdown();
    // The four stored settings written from the reward and wheel state,
    // then flushed.
    void storeSettings();

    ResComponent* m_pResComponent = nullptr;
    ActivityComponent* m_pActivityComponent = nullptr;
    std::map<int, std::unique_ptr<LadderConfigData>> m_mLadderConfig;
    std::vector<std::string> m_vNameList;
    bool m_bLadderReward = false;
    bool m_bTurntableReward = false;
    int m_nTurntableIndex = 0;
    std::vector<std::unique_ptr<RankData>> m_vRankData;
    std::array<int, 5> m_nTurntableMoney{{1, 2, 5, 10, 20}};
    std::vector<std::unique_ptr<RankData>> m_vRankConfig;
    int m_nJJCTime = 0;
};
