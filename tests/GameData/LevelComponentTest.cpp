// Level records: a won level's record, its star silver and the next level;
// the events of a win in order; replays; the map's last level; hidden
// levels played and bribed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerStateFixture.h"
#include "Vesk/Vesk_Rand48Stream.h"

namespace {

using Post = RecordingBus::Post;

// Plays wins, replays and hidden levels against prepared records and checks what is paid,
// recorded, posted and saved. Most tests prepare the state with openLevels, whose last level is
// the newest and still unplayed one, then clear the bus so that only the events of the call under
// test are seen. Wins go through win(), which returns the silver, and the outcome is read through
// record() and codes(). Hidden levels share one done mark per record, whether they were played or
// bribed, and that mark closes both ways.
class LevelComponentTest : public PlayerStateFixture {
protected:
    // The result screen's call, with a zeroed reward; the silver paid.
    static int win(int level, int score, int stars, bool expected = true) {
        // The reward is filled in by the call, so the silver is read only after it returns. The
        // default expects success; a test of a refused level passes false.
        Reward reward;
        EXPECT_EQ(state()->cleanCheckPoint(level, score, stars, reward), expected);
        return reward.m_nCoin;
    }
    static const CheckPoint& record(int level) {
        // A missing record reads as a default CheckPoint, so a test can compare fields without a
        // null check. The object is static because a reference to it is returned.
        static const CheckPoint none;
        const CheckPoint* found = state()->getCheckpointFromUserData(level);
        return found != nullptr ? *found : none;
    }
    // The codes on "notify_task_judge" and "notify_achieve_target", in order.
    std::vector<Post> codes() const {
        // Coin changes and the achievements' answers are left out. The three names share one list,
        // so their order relative to each other can be checked, which a query per name could not
        // show.
        std::vector<Post> found;
        for (const Post& post : bus().posts()) {
            if (post.name == "notify_task_judge" || post.name == "notify_achieve_target" ||
                post.name == "notify_checkpoint_3star") {
                found.push_back(post);
            }
        }
        return found;
    }
    // The base's bus() cannot be called from a const method, and codes() is one. This overload
    // hides it and returns the same bus.
    RecordingBus& bus() const { return const_cast<LevelComponentTest*>(this)->PlayerStateFixture::bus(); }
};

TEST_F(LevelComponentTest, AFirstThreeStarClearPostsItsEventsInOrderAndOpensTheNextLevel) {
    openLevels(5);
    res()->init(0, 500, 0, 0, 0);
    // Flushing here means that the check for unsaved data at the end speaks of the win alone, not
    // of the setup.
    state()->flushUserData();
    bus().clear();
    EXPECT_EQ(win(5, 9000, 3), 150);

    // Three new stars at 50 silver each turn 500 into 650. "24_3" carries the number of new stars.
    // "23_5" carries the newest level as it was before level 6 opened, so replaying level 3 with
    // level 6 open gives "23_6". The whole list is compared, so an extra or moved post fails too.
    const std::vector<Post> expected = {
        {"notify_checkpoint_3star", "5", true},  {"notify_task_judge", "9_0_1", false},
        {"notify_coin_change", "650", true},     {"notify_task_judge", "8_0_1", false},
        {"notify_achieve_target", "24_3", true}, {"notify_get_achieve", "24", false},  // the achievements' answers
        {"notify_achieve_update", "24", false},  {"notify_achieve_target", "23_5", true},
        {"notify_achieve_update", "23", false},
    };
    EXPECT_EQ(bus().posts(), expected);
    EXPECT_EQ(record(5).m_nScore, 9000);
    EXPECT_EQ(record(5).m_nStars, 3);
    EXPECT_EQ(state()->getCurrentCheckpointId(), 6);
    EXPECT_EQ(record(6).m_nScore, 0);
    EXPECT_EQ(record(6).m_nReserved, 1);
    EXPECT_FALSE(record(6).m_bStarTotal);
    EXPECT_TRUE(levels()->isUnlockPending());
    EXPECT_EQ(state()->getCoin(), 650);
    EXPECT_EQ(state()->findAchieveData(23)->m_nProgress, 5);
    EXPECT_EQ(state()->findAchieveData(24)->m_nProgress, 3);
    // The record was written last, before the call returned.
    EXPECT_FALSE(state()->hasUnsavedUserData());
    EXPECT_EQ(savedBytes(), state()->getSaveStream().bytes());
    // The pending mark outlasts the win and the save, and goes only when it is cleared.
    levels()->clearUnlockPending();
    EXPECT_FALSE(levels()->isUnlockPending());
}

TEST_F(LevelComponentTest, ReplaysKeepTheBestAndPayOnlyNewStars) {
    struct Case {
        const char* what;
        int level, score, stars;
        int silver;
        int bestAfter, starsAfter;
        std::vector<Post> codes;
    };
    // Each case starts from level 3 with 1000 points and 2 stars. Score and stars are kept apart,
    // each at its best: 5000 points with 1 star leave 5000 and 2, while 100 points with 3 stars
    // leave 1000 and 3. The three-star codes come only when the third star is new, and "8_0_1" is
    // not posted for a replay.
    const Case cases[] = {
        {"fewer stars, a lower score", 3, 500, 1, 0, 1000, 2, {{"notify_achieve_target", "23_6", true}}},
        {"fewer stars, a higher score", 3, 5000, 1, 0, 5000, 2, {{"notify_achieve_target", "23_6", true}}},
        {"one star more",
         3,
         100,
         3,
         50,
         1000,
         3,
         {{"notify_checkpoint_3star", "3", true},
          {"notify_task_judge", "9_0_1", false},
          {"notify_achieve_target", "24_1", true},
          {"notify_achieve_target", "23_6", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevels(6, 2);
        bus().clear();
        EXPECT_EQ(win(c.level, c.score, c.stars), c.silver);
        EXPECT_EQ(record(c.level).m_nScore, c.bestAfter);
        EXPECT_EQ(record(c.level).m_nStars, c.starsAfter);
        EXPECT_EQ(codes(), c.codes);
        EXPECT_EQ(state()->getCurrentCheckpointId(), 6);
        EXPECT_FALSE(levels()->isUnlockPending());
    }
    // From 1 to 3 stars: two stars' silver.
    openLevels(6, 1);
    bus().clear();
    EXPECT_EQ(win(2, 100, 3), 100);
    EXPECT_EQ(codes(), (std::vector<Post>{{"notify_checkpoint_3star", "2", true},
                                          {"notify_task_judge", "9_0_1", false},
                                          {"notify_achieve_target", "24_2", true},
                                          {"notify_achieve_target", "23_6", true}}));
}

TEST_F(LevelComponentTest, WinningLevel30OpensLevel31AndGivesPet6) {
    openLevels(30);
    bus().clear();
    win(30, 100, 1);
    EXPECT_EQ(state()->getCurrentCheckpointId(), 31);
    ASSERT_NE(state()->getPetData(6), nullptr);
    EXPECT_EQ(state()->getPetData(6)->m_nLevel, 1);
    EXPECT_EQ(state()->findAchieveData(20)->m_nProgress, 2) << "pet 1 from the start, then pet 6";
}

// The map's last level stays the newest record once won: a later win is a
// replay (best score kept, only the new star paid, no new-level code).
TEST_F(LevelComponentTest, TheMapsLastLevelWonTwice) {
    // With no level 4 to open, level 3 is still the current one after its first win. Being the
    // newest level therefore does not tell a first win from a replay; the second win shows the
    // difference by paying (3 - 2) * 50 = 50 and leaving out "8_0_1".
    useLevelPoints(3);
    openLevels(3);
    EXPECT_EQ(win(3, 1000, 2), 100);
    EXPECT_EQ(state()->getCurrentCheckpointId(), 3);
    EXPECT_EQ(levels()->getNextCheckpointId(), -1);
    EXPECT_FALSE(levels()->isUnlockPending()) << "no level opened";
    EXPECT_EQ(bus().postsOf("notify_task_judge"), (std::vector<Post>{{"notify_task_judge", "8_0_1", false}}));

    bus().clear();
    EXPECT_EQ(win(3, 800, 3), 50);
    EXPECT_EQ(record(3).m_nScore, 1000);
    EXPECT_EQ(record(3).m_nStars, 3);
    EXPECT_EQ(codes(), (std::vector<Post>{{"notify_checkpoint_3star", "3", true},
                                          {"notify_task_judge", "9_0_1", false},
                                          {"notify_achieve_target", "24_1", true},
                                          {"notify_achieve_target", "23_3", true}}));
}

TEST_F(LevelComponentTest, LevelsWithoutAMapPointOrARecord) {
    openLevels(4);
    state()->flushUserData();
    bus().clear();
    // A refused win must leave no trace, neither a post nor unsaved data.
    win(40, 100, 3, false);
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_FALSE(state()->hasUnsavedUserData());

    levels()->setCheckpointList({});
    EXPECT_EQ(state()->getCurrentCheckpointId(), -1);
    EXPECT_EQ(levels()->getNextCheckpointId(), -1);
    // With no records at all the call still succeeds, but it pays nothing and posts no three-star
    // code, and it does not create a record for level 2. The -1 in the code is the current level's
    // answer for an empty list.
    EXPECT_EQ(win(2, 100, 3), 0);
    EXPECT_EQ(codes(), (std::vector<Post>{{"notify_achieve_target", "23_-1", true}}));
    EXPECT_EQ(state()->getCheckpointCount(), 0);
}

TEST_F(LevelComponentTest, StarSilver) {
    // Silver is 50 for each star gained, with the new count capped at 3: from 0 to 5 pays 150.
    // Fewer stars than before pay 0, not a negative sum.
    const struct {
        int from, to, silver;
    } cases[] = {{2, 1, 0}, {0, 5, 150}, {0, 3, 150}, {1, 3, 100}, {3, 3, 0}, {0, 1, 50}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelComponent::getRewardCoin(c.from, c.to), c.silver) << c.from << " to " << c.to;
    }
}

TEST_F(LevelComponentTest, HiddenLevelsPlayed) {
    struct Case {
        const char* what;
        int level;
        bool won;
        int kind;
        int silverGained;
    };
    const Case cases[] = {
        {"lost: used up, nothing granted", 20, false, -1, 0},
        {"an odd list grants its one pair", 20, true, 2, 300},
        {"an empty list", 25, true, -1, 0},
        {"a lone number, no pair", 27, true, -1, 0},
        {"a level without hidden level is marked all the same", 3, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevels(30);
        res()->init(0, 0, 0, 0, 0);
        state()->flushUserData();
        // A loss uses up the hidden level just as a win does: the second call below is a won one
        // in every case and still answers -1. Starting from zero silver makes the balance equal to
        // the gain.
        EXPECT_EQ(state()->cleanHideLevel(c.level, c.won), c.kind);
        EXPECT_TRUE(record(c.level).m_bHideDone);
        EXPECT_EQ(state()->getCoin(), c.silverGained);
        EXPECT_FALSE(state()->hasUnsavedUserData()) << "written at once";
        // Played again: nothing more, still saved.
        EXPECT_EQ(state()->cleanHideLevel(c.level, true), -1);
        EXPECT_EQ(state()->getCoin(), c.silverGained);
    }
}

TEST_F(LevelComponentTest, AHiddenRewardIsOneOfItsPairs) {
    const struct {
        int kind;
        int gold, silver, macaron1;
    } grants[] = {{1, 20, 0, 0}, {2, 0, 500, 0}, {3, 0, 0, 5}};
    for (long seed = 1; seed <= 12; ++seed) {
        openLevels(30);
        res()->init(0, 0, 0, 0, 0);
        Vesk_Rand48Stream::gameState().seed(seed);
        const int kind = state()->cleanHideLevel(12, true);
        // These have to be ASSERTs, since kind - 1 indexes the grants next. All three balances are
        // compared, so a draw that paid out two pairs would fail. The seeds vary the draw, but no
        // seed is tied to a certain kind.
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 3);
        EXPECT_EQ(state()->getMoney(), grants[kind - 1].gold);
        EXPECT_EQ(state()->getCoin(), grants[kind - 1].silver);
        EXPECT_EQ(state()->getMacaron1(), grants[kind - 1].macaron1);
    }
}

TEST_F(LevelComponentTest, OnlyTheRecordOfTheLevelAskedIsMarked) {
    // Level 5 has no record: position 5 holds level 6.
    levels()->setCheckpointList({CheckPoint(1, 9, 1, false, false), CheckPoint(2, 9, 1, false, false),
                                 CheckPoint(3, 9, 1, false, false), CheckPoint(4, 9, 1, false, false),
                                 CheckPoint(6, 0, 0, false, false)});
    // A lookup by position would take level 6's record for level 5. The records have to be
    // searched by level id, and without a match nothing is marked or granted.
    EXPECT_EQ(state()->cleanHideLevel(5, true), -1);
    EXPECT_FALSE(record(6).m_bHideDone);
    EXPECT_EQ(tools()->getToolFromUserData(1)->m_nCount + tools()->getToolFromUserData(2)->m_nCount, 0);
}

TEST_F(LevelComponentTest, HiddenLevelBribes) {
    struct Case {
        const char* what;
        int silver;
        int level;
        bool doneBefore;
        bool granted;
        int silverAfter;
        int refusal;  // the answer when nothing is granted
    };
    // The bribe for level 5 costs 200: 500 leaves 300, and 199 is one short. Too little silver
    // answers -1, apart from the code for a level that cannot be bribed, so a caller can tell the
    // two refusals apart.
    const Case cases[] = {
        {"too little silver", 199, 5, false, false, 199, -1},
        {"paid", 500, 5, false, true, 300, 0},
        {"done already: nothing taken", 500, 5, true, false, 500, GameData::kHideLevelRefused},
        {"no hidden level", 500, 3, false, false, 500, GameData::kHideLevelRefused},
        {"a level not reached", 500, 12, false, false, 500, GameData::kHideLevelRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLevels(6);
        tools()->setUserToolList({Tool(1, 0, 0), Tool(2, 0, 0)});
        if (c.doneBefore) {
            state()->cleanHideLevel(c.level, false);
        }
        // Set after the optional earlier play, so that the silver is exactly the case's amount
        // when the bribe is tried.
        res()->init(0, c.silver, 0, 0, 0);
        bus().clear();
        const int kind = state()->buyHideLevel(c.level);
        EXPECT_EQ(kind > 0, c.granted);
        if (!c.granted) {
            EXPECT_EQ(kind, c.refusal);
        }
        EXPECT_EQ(state()->getCoin(), c.silverAfter);
        if (c.granted) {
            EXPECT_TRUE(kind == 4 || kind == 5);
            // Kinds 4 and 5 stand for tools 1 and 2, hence kind - 3. Both counts were set to 0 for
            // this case, so exactly one piece was added.
            EXPECT_EQ(tools()->getToolFromUserData(kind - 3)->m_nCount, 1);
            EXPECT_TRUE(record(c.level).m_bHideDone);
        } else {
            EXPECT_TRUE(bus().postsOf("notify_coin_change").empty());
        }
    }
}

}  // namespace
