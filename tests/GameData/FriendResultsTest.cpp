// A level's friends ranking: one row per friend's record of the level and
// one for the player's own record, best score first, each row a new one the
// caller owns.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameData/CheckpointResult.h"
#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "PlayerStateFixture.h"

namespace {

// Fills the social account, the friend list and the player's own level records, then checks the
// rows that GameData builds from the three. Friends hold their records inline, while the player's
// scores come from LevelComponent and the id, name and picture from FBComponent. The components
// are shared singletons, so each test starts from the values set here and the social ones are
// cleared again afterwards.
class FriendResultsTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        FBComponent* social = FBComponent::getInstance();
        social->m_bLogined = true;
        social->m_sFBId = "fb-me";
        social->m_sFBName = "Me";
        social->m_sFBIcon = "https://pictures.example/me.jpg";
        FriendComponent::getInstance()->m_vGameFriends = {
            {"ann",
             "Ann",
             "https://pictures.example/ann.jpg",
             {CheckPoint(1, 900, 1, false, false), CheckPoint(2, 5000, 3, false, false)}},
            {"bob", "Bob", "https://pictures.example/bob.jpg", {CheckPoint(2, 1200, 1, false, false)}},
            {"cid", "Cid", "", {}},  // no records yet
        };
        LevelComponent::getInstance()->setCheckpointList(
            {CheckPoint(1, 100, 1, false, false), CheckPoint(2, 3000, 2, false, false)});
    }
    void TearDown() override {
        FBComponent::getInstance()->clearAccount();
        FriendComponent::getInstance()->m_vGameFriends.clear();
        PlayerStateFixture::TearDown();
    }

    // The ranking of a level as (id, score) pairs; the rows are freed.
    static std::vector<std::pair<std::string, int>> ranking(int level) {
        std::vector<CheckpointResult*> rows;
        GameData::getInstance()->getFriendCheckpointData(level, rows);
        std::vector<std::pair<std::string, int>> out;
        for (CheckpointResult* row : rows) {
            // Takes over the row before the checks, so it is freed at the end of each pass; the id
            // and score are copied out by then.
            std::unique_ptr<CheckpointResult> owned(row);
            EXPECT_EQ(row->m_nCheckId, level);
            out.emplace_back(row->m_sId, row->m_nScore);
        }
        return out;
    }
};

TEST_F(FriendResultsTest, RowsOfTheLevelBestScoreFirstWithThePlayersOwn) {
    using Rows = std::vector<std::pair<std::string, int>>;
    // Level 2 puts the player's 3000 between Ann's 5000 and Bob's 1200; Cid has no records and so
    // gets no row.
    EXPECT_EQ(ranking(2), (Rows{{"ann", 5000}, {"fb-me", 3000}, {"bob", 1200}}));
    EXPECT_EQ(ranking(1), (Rows{{"ann", 900}, {"fb-me", 100}}));
    // No record of the player: no own row.
    EXPECT_EQ(ranking(3), Rows{});
}

TEST_F(FriendResultsTest, RowsCarryTheirNamesAndPicturesAndTheListIsEmptiedFirst) {
    std::vector<CheckpointResult*> rows;
    GameData::getInstance()->getFriendCheckpointData(1, rows);
    ASSERT_EQ(rows.size(), 2u);
    // The rows now belong to these pointers, while `rows` still holds the same addresses and is
    // passed on to the next call.
    std::vector<std::unique_ptr<CheckpointResult>> first(rows.begin(), rows.end());
    EXPECT_EQ(rows[0]->m_sName, "Ann");
    EXPECT_EQ(rows[0]->m_sIcon, "https://pictures.example/ann.jpg");
    EXPECT_EQ(rows[1]->m_sName, "Me");
    EXPECT_EQ(rows[1]->m_sIcon, "https://pictures.example/me.jpg");
    GameData::getInstance()->getFriendCheckpointData(2, rows);
    std::vector<std::unique_ptr<CheckpointResult>> second(rows.begin(), rows.end());
    // Three rows, not five: the two of level 1 were dropped from the list without being freed. Had
    // they stayed, `first` and `second` would both own them and free them twice.
    EXPECT_EQ(rows.size(), 3u);
}

}  // namespace
