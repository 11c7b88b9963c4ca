// Achievements: the table "achieve.txt", codes that replace or add, stages
// reached in order, one stage per claim, a new player's records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerStateFixture.h"

namespace {

using Post = RecordingBus::Post;

class AchieveComponentTest : public PlayerStateFixture {
protected:
    // Follows the record without a null test, so it may be used only with ids that the table
    // holds.
    static int progress(int id) { return state()->findAchieveData(id)->m_nProgress; }
    // The code as the posters hand it in on the bus, at once.
    static void post(const std::string& code) { DataComponent::postNotify("notify_achieve_target", code, true); }
};

TEST_F(AchieveComponentTest, SomeCodesReplaceTheProgressOthersAddToIt) {
    const struct {
        int id;
        std::vector<const char*> codes;
        int progress;
    } cases[] = {
        {28, {"28_500", "28_300"}, 800},  // gold spent adds
        {23, {"23_12", "23_9"}, 9},       // the level reached replaces
        {11, {"11_1", "11_2"}, 2},        // a pet's level replaces
        {20, {"20_3", "20_1"}, 1},        // pets owned
        {21, {"21_2", "21_1"}, 1},        // pets with a talent
        {24, {"24_3", "24_2"}, 5},        // stars add
        {1, {"1_abc", "1_4"}, 4},         // a field that is no number reads 0
    };
    // Each row uses an id of its own, so no row disturbs another, and the codes are posted in the
    // order written. For 23 the codes 12 and 9 must leave 9: adding would give 21, keeping the
    // highest 12.
    for (const auto& c : cases) {
        for (const char* code : c.codes) {
            post(code);
        }
        EXPECT_EQ(progress(c.id), c.progress) << c.id;
    }
    // A lower level lowers the progress; a reached stage stays reached.
    post("23_25");
    // A progress of 25 reaches two stages. The later drop to 4 changes the progress only, so a
    // stage once earned can still be claimed.
    EXPECT_EQ(state()->findAchieveData(23)->m_nReached, 2);
    post("23_4");
    EXPECT_EQ(progress(23), 4);
    EXPECT_EQ(state()->findAchieveData(23)->m_nReached, 2);
}

TEST_F(AchieveComponentTest, OneCodeReachesSeveralStagesInOrderAndEachClaimPaysOne) {
    // Saves first, so that the unsaved mark seen further down can come only from the posted code.
    state()->flushUserData();
    post("1_60");
    // One code passes two targets, so the stage notice appears twice, each time with the
    // achievement's id and not the stage number; the update notice follows once, after both.
    EXPECT_EQ(bus().posts(), (std::vector<Post>{{"notify_achieve_target", "1_60", true},
                                                {"notify_get_achieve", "1", false},
                                                {"notify_get_achieve", "1", false},
                                                {"notify_achieve_update", "1", false}}));
    EXPECT_EQ(state()->findAchieveData(1)->m_nReached, 2);
    EXPECT_TRUE(state()->hasUnsavedUserData());
    post("1_1");
    EXPECT_EQ(state()->findAchieveData(1)->m_nReached, 2) << "no stage counted twice";

    // The money starts at 0, so the sums below are rewards alone. The bus is emptied after this
    // call, which keeps anything it may post out of the comparison.
    res()->init(0, 0, 0, 0, 0);
    bus().clear();
    // Two stages are waiting but the count is 1: it counts achievements with something to collect,
    // not stages.
    EXPECT_EQ(state()->getAchieveCompleteNum(), 1);
    EXPECT_TRUE(state()->collectAchieveReward(1));
    EXPECT_EQ(state()->getMoney(), 5);
    EXPECT_EQ(bus().posts(),
              (std::vector<Post>{{"notify_money_change", "5", true}, {"notify_achieve_update", "1", false}}));
    // Claims go stage by stage: the first paid 5 and this one pays 10, which makes 15. Collected
    // then equals reached, both 2, and the next claim is refused.
    EXPECT_TRUE(state()->collectAchieveReward(1));
    EXPECT_EQ(state()->getMoney(), 15);
    EXPECT_FALSE(state()->collectAchieveReward(1)) << "stage 3 not reached";
    EXPECT_EQ(state()->getMoney(), 15);
    EXPECT_FALSE(achievements()->isAchieveCanCollect(state()->findAchieveData(1)));
    EXPECT_EQ(state()->getAchieveCompleteNum(), 0);
    EXPECT_EQ(state()->findAchieveData(1)->m_nCollected, 2);

    // The last stage paid, nothing more to collect.
    post("1_100");
    // The third reward is 20, which brings 15 to 35.
    EXPECT_TRUE(state()->collectAchieveReward(1));
    EXPECT_FALSE(state()->collectAchieveReward(1));
    EXPECT_EQ(state()->getMoney(), 35);
}

TEST_F(AchieveComponentTest, AStageWithoutARewardIsCollectedAndPaysNothing) {
    res()->init(0, 0, 0, 0, 0);
    post("25_5");
    EXPECT_TRUE(state()->collectAchieveReward(25));
    EXPECT_EQ(state()->getMoney(), 3);
    // The claim succeeds and the collected count moves to 2 although the money stays at 3; an
    // unpaid stage must not block the ones after it.
    EXPECT_TRUE(state()->collectAchieveReward(25));
    EXPECT_EQ(state()->getMoney(), 3);
    EXPECT_EQ(state()->findAchieveData(25)->m_nCollected, 2);
}

TEST_F(AchieveComponentTest, CodesThatChangeNothing) {
    state()->flushUserData();
    // In turn: no separator, no value, nothing at all, an id without an achievement, and a value
    // without an id.
    for (const char* code : {"22", "22_", "", "99_5", "_5"}) {
        // Called directly and not through post(), because the bus records the posted code itself
        // and the check for an empty bus would then fail.
        state()->updateAchieveData(code);
    }
    EXPECT_EQ(progress(22), 0);
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_FALSE(state()->hasUnsavedUserData());
    // An id without a record is refused like a stage not reached, so callers need not look the id
    // up first.
    EXPECT_FALSE(state()->collectAchieveReward(99));
    EXPECT_FALSE(state()->collectAchieveReward(22)) << "no stage reached";
}

TEST_F(AchieveComponentTest, ANewPlayersRecordsFollowTheTable) {
    std::vector<AchieveData*> records;
    state()->getAchieveDataList(records);
    std::vector<int> ids;
    for (const AchieveData* record : records) {
        ids.push_back(record->m_nId);
        // The free pet 1 counts for the pets owned (20) and its level (11).
        const int fromTheFreePet = record->m_nId == 11 || record->m_nId == 20 ? 1 : 0;
        EXPECT_EQ(record->m_nProgress, fromTheFreePet) << record->m_nId;
        EXPECT_EQ(record->m_nCollected + record->m_nReached, 0) << record->m_nId;
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 11, 12, 16, 20, 21, 22, 23, 24, 25, 27, 28, 35}));
    // The same list is passed a second time without clearing and grows from 13 to 26 entries, so a
    // caller that wants a fresh list must empty it first.
    state()->getAchieveDataList(records);
    EXPECT_EQ(records.size(), 2 * ids.size()) << "appended, not emptied";

    // Achievement 24 starts at the stars of the levels passed before.
    levels()->setCheckpointList(
        {CheckPoint(1, 10, 2, true, false), CheckPoint(2, 10, 3, true, false), CheckPoint(3, 10, 3, false, false)});
    // The old records are dropped before init(), which then builds new ones from the levels set
    // above. Levels 1 and 2 give 2 + 3 = 5 stars; the 3 stars of the third are left out because
    // its first flag is false.
    achievements()->setAchieveDataList({});
    achievements()->init();
    EXPECT_EQ(progress(24), 5);
    EXPECT_EQ(progress(23), 0);
}

TEST_F(AchieveComponentTest, TheTableIsReadFromTheConfigurationFolder) {
    const std::string header = "id,spare,title,tips,targets,rewards\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> ids;
        size_t errors;
    };
    const Case cases[] = {
        {"rows", header + "1,0,t,d,1|2,3|4\n2,0,t,d,5,6\n", {1, 2}, 0},
        {"another cell count is skipped", header + "1,0,t,d,1|2\n2,0,t,d,5,6\n3,0,t,d,5,6\n", {2, 3}, 1},
        {"a header narrower than six cells", "id,spare,title,tips,targets\n1,0,t,d,1\n2,0,t,d,2\n", {}, 1},
        {"under three lines", header + "1,0,t,d,1|2,3|4\n", {}, 1},
        {"the first row of an id stays", header + "2,0,first,d,5,6\n2,0,second,d,5,6\n", {2}, 0},
    };
    // All cases load through the same component, so each also shows that a load replaces the rows
    // before it: the narrow header must leave an empty list although the case before it left two
    // rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig("achieve_case.txt", c.text);
        // Cleared for each case, so the error lines counted below belong to this load alone.
        log().clear();
        achievements()->loadAchieveConfig("achieve_case.txt");
        std::vector<AchieveConfig*> rows;
        achievements()->getAchieveConfigList(rows);
        EXPECT_EQ(idsOf(rows), c.ids);
        EXPECT_EQ(logLines("achieve.txt read error!"), c.errors);
    }
    // Looks at what the last case of the loop left loaded, so that case has to stay last in the
    // list.
    EXPECT_EQ(state()->getAchieveConfig(2)->m_sTitleKey, "first");
    writeConfig("achieve_case.txt", header + "1,7,t1,d1,10|50|100,5||20|\n2,0,t,d,5,6\n");
    achievements()->loadAchieveConfig("achieve_case.txt");
    const AchieveConfig* row = state()->getAchieveConfig(1);
    // Stops the test here if the row is missing, since the lines below follow the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_nSpare, 7);
    EXPECT_EQ(row->m_sTipsKey, "d1");
    EXPECT_EQ(row->m_vTargets, (std::vector<int32_t>{10, 50, 100}));
    EXPECT_EQ(row->m_vRewards, (std::vector<int32_t>{5, 0, 20})) << "an inner empty piece is 0, the tail dropped";

    // A packaged file of that name is not what is read.
    writeResource("achieve_packaged.txt", header + "1,0,t,d,1,1\n2,0,t,d,1,1\n");
    achievements()->loadAchieveConfig("achieve_packaged.txt");
    // Row 1 was loaded just before, so a null here also shows that a load that finds no file does
    // not keep the old rows.
    EXPECT_EQ(state()->getAchieveConfig(1), nullptr);
}

}  // namespace
