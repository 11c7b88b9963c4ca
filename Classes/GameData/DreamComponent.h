#pragma once
// Dream mode: runs of levels in the scene of the day (one of seven, by the
// local weekday). Two free runs a day, more bought with silver (the n-th
// bought run of a day costs 500 x n); a run starts with a reward of 5
// macaron 1 that doubles with each level won, up to 9999, taken after a
// win or bought back for gold after a loss. Keeps the level table
// "dream_boss.txt", today's plays ("dreamNum", "dreamTime"), the run's
// state (read directly by the play screen, its top bar and the board) and
// the shuffle bags of scene levels and block lists. One instance for the
// whole program.

#include <map>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/DreamConfigData.h"

class ResComponent;

class DreamComponent : public DataComponent {
public:
    // Created on first use, never released: today's scene, the table and
    // the daily reset of the plays.
    static DreamComponent* getInstance();

    static constexpr const char* kTableFile = "dream_boss.txt";
    static constexpr const char* kPlaysKey = "dreamNum";
    static constexpr const char* kResetTimeKey = "dreamTime";
    // "dreamNum" never stored.
    static constexpr int kPlaysUnset = 100;
    static constexpr int kDailyPlays = 2;
    static constexpr int kPlayPrice = 500;
    static constexpr int kFirstReward = 5;
    static constexpr int kRewardCap = 9999;

    // Plays left today; 0 or below once plays were bought.
    int getDreamPlayNum() const { return m_nDreamNum; }
    // Today's scene from the local weekday: Monday 1 ... Saturday 6,
    // Sunday 7.
    static int getDreamSceneId();
    // The daily reset: 2 plays when "dreamNum" was never stored, and 2
    // plays with "dreamTime" set to now when it is 0 or on another local
    // day. Runs at construction and each time the entrance opens.
    void updateDreamData();
    // Silver for the next play: 0 while plays are left, else
    // |plays - 1| x 500.
    int getBuyDreamNumCoin() const;
    // Takes one play, paying its silver when none is left; false, and
    // nothing taken, when the silver is short.
    bool reduceDreamNum();
    // A new run in today's scene: a drawn scene level, level 1 of the run,
    // reward 5, its blocks.
    void startDreamBattle();
    // After a win the player goes on with: the next level of the run, the
    // reward doubled (at most 9999), the moves left carried over.
    void goToNextLevel(int movesLeft);
    // The run is over: level 1, no carried moves, no reward, a full bag
    // of scene levels next time.
    void finishDreamBattle();

    // "%d%02d" of the scene id and the scene level (scene 3, level 2: "302").
    std::string getSceneLevelId() const;
    // The current row's moves; 0 without a row.
    int getOriginalSteps();
    int getLastLevelLeftSteps() const { return m_nLastLevelLeftSteps; }
    // A copy of the current level's blocks, read as (type, level, count)
    // triples; empty when the level has none.
    std::vector<int> getCurBlocks() const { return m_vCurBlocks; }
    // The current key's row; null without one.
    DreamConfigData* getCurDreamConfigData();
    // The next block list of the current key from its shuffle bag (a bag
    // emptied by a draw is refilled with all the row's lists, shuffled);
    // empty for a key without lists.
    std::vector<int> getCurBlockConfigData();
    // The next scene level from a bag of 1, 2 and 3 shuffled twice: the
    // first three levels of a run never repeat.
    int getRndLevelId();

    int getCurRewardCount() const { return m_nReward; }
    void addBattleReward(int n);
    // Gives the player n macaron 1 (the reward taken after a win).
    void getDreamReward(int n);
    // After a loss, the reward n bought back for n / 20 gold (at least 1);
    // false, and nothing paid, when the gold is short.
    bool buyDreamReward(int n);

    // Reads the table: the header line skipped, the first row of a key
    // kept. A missing file leaves it empty.
    void readDreamConfig();
    // Start values: today's scene, level 1, no carried moves or reward,
    // the table, the daily reset.
    void initDreamBattleData();

    // The run's state, read directly by the play screen and the board.
    int m_nSceneId = 1;     // 1 to 7, the weekday the run started
    int m_nSceneLevel = 1;  // 1 to 3
    int m_nLevelNum = 1;    // position of the level in the run, from 1
    int m_nReward = 0;      // macaron 1 earned by the run so far
    int m_nLastLevelLeftSteps = 0;
    std::vector<int> m_vCurBlocks;
    int m_nDreamNum = 0;  // plays left today

private:
    DreamComponent();

    // Shuffles with the process-wide rand generator.
    template <class T>
    static void randShuffle(std::vector<T>& values);
    void storePlays(int plays);

    ResComponent* m_pRes = nullptr;
    std::map<std::string, DreamConfigData> m_mDreamConfig;
    std::vector<int> m_vLevelBag;
    std::map<std::string, std::vector<std::vector<int>>> m_mBlockBags;
};
