// Pets: the table "pet.txt", feeding, purchases by way and price kind,
// talents, the current pet, the skill lists and capacities.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerStateFixture.h"
#include "platform/UserDefault.h"

namespace {

using Post = RecordingBus::Post;

// Checks the pet rules of the player's state against the small tables loaded by the fixture. The
// tests set the owned pets through pets() and the balances through res(), act mostly through
// state(), and then compare return values, balances, achievement progress and recorded posts.
// These objects are shared instances whose state carries over from case to case within a test, so
// the loops put back what the next case depends on, unless a case builds on the one before it.
class PetComponentTest : public PlayerStateFixture {
protected:
    // The pet owned at a level, and only it with pet 1.
    static void own(int id, int level) { pets()->setOwnPetList({PetData(1, 1), PetData(id, level)}); }
    // The gold spending codes of the last operation, in order.
    std::vector<std::string> goldSpent() {
        std::vector<std::string> codes;
        // Collects what was posted since the bus was last cleared, so a test must clear it before
        // the operation it wants to look at.
        for (const Post& post : bus().postsOf("notify_task_judge")) {
            codes.push_back(post.payload);
        }
        return codes;
    }
};

TEST_F(PetComponentTest, TheTableIsReadByItsCellRules) {
    const PetConfigData* row = state()->getPetById(1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->m_vFeedCost.size(), 4u);
    // The feed cell is a flat run of pairs, and the pair's index is the pet's level:
    // 0|0|10|5|20|10|40|20 gives four pairs, with index 3 holding (40, 20), the cost at level 3.
    // Index 0 is a filler pair.
    EXPECT_EQ(row->m_vFeedCost[3].m_nMacaron1, 40);
    EXPECT_EQ(row->m_vFeedCost[3].m_nMacaron2, 20);
    // Two separators nest here: "|" parts the levels and "-" the numbers within one level, so
    // 2-2-3-1 becomes the third list. The lists may differ in length.
    EXPECT_EQ(row->m_vSkills, (std::vector<std::vector<int>>{{1, 3}, {1, 4}, {2, 2, 3, 1}, {2, 3}}));
    EXPECT_EQ(row->m_nKind, PetConfigData::kKindFree);
    EXPECT_EQ(row->m_vMaxSp, (std::vector<int>{100, 120, 140, 160}));
    EXPECT_EQ(row->m_sBubbleKey, "b1");
    EXPECT_EQ(row->m_sOwnedBubbleKey2, "o1b");
    EXPECT_EQ(row->m_vBattleScores, (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(row->m_vColumn12, (std::vector<int>{1, 2}));
    EXPECT_EQ(row->m_vTalentPrices, (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(row->m_sNameKey, "pet_1");
    const PetConfigData* forSale = state()->getPetById(2);
    ASSERT_NE(forSale, nullptr);
    EXPECT_EQ(forSale->m_price.m_nMacaron1, 50);
    EXPECT_EQ(forSale->m_price.m_nMacaron2, 30);
    // The sign of the cell is kept on reading; buying takes the absolute value, so 3000 silver
    // pays for this pet.
    EXPECT_EQ(forSale->m_nSilverPrice, -3000);
    EXPECT_EQ(forSale->m_nGoldPrice, 80);
    EXPECT_EQ(state()->getPetById(5), nullptr);
    std::vector<PetConfigData*> all;
    state()->getAllPetList(all);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[4]->m_nId, 6) << "ascending ids";

    // Levels count from 1 while the list counts from 0: level 4 reads the fourth entry, 160.
    // Levels 0 and 5 fall outside the four entries and give 0 instead of reading past the list.
    EXPECT_EQ(row->getMaxSpByLevel(0), 0);
    EXPECT_EQ(row->getMaxSpByLevel(1), 100);
    EXPECT_EQ(row->getMaxSpByLevel(4), 160);
    EXPECT_EQ(row->getMaxSpByLevel(5), 0);
}

TEST_F(PetComponentTest, RowsAndTablesThatAreRejected) {
    const std::string header =
        "id,feed,skills,kind,macaron,silver,gold,maxSp,bubble,owned1,owned2,battle,col12,talents,col14,name\n";
    // A complete row of 16 cells. Its gold price of 5 tells it apart from the duplicate row with
    // the same id, which has 99.
    const std::string row7 = "7,0|0|1|1,1-1,2,0,0,5,100,b,o,o,10,0,30,0,pet_7\n";
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> ids;
        size_t errors;
    };
    // A bad row costs one logged error and leaves the other rows loaded, while a table that is too
    // short or too narrow logs one error and yields no rows at all. A repeated id is dropped
    // without an error. In the last case the trailing comma adds no cell, so the row has 15 cells
    // against the header's 16 and is skipped.
    const Case cases[] = {
        {"a row of another cell count is skipped", header + "8,0,1-1,2,0,0,5\n" + row7, {7}, 1},
        {"the first row of an id stays", header + row7 + "7,0|0|1|1,1-1,1,0,0,99,100,b,o,o,10,0,30,0,dup\n", {7}, 0},
        {"a header and one row: nothing", header + row7, {}, 1},
        {"a header narrower than the rows are read from", "id,feed,skills\n1,0,1-1\n2,0,1-1\n", {}, 1},
        {"an empty tail is no cell", header + "8,0|0|1|1,1-1,2,0,0,5,100,b,o,o,10,0,30,0,\n" + row7, {7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeResource("pets_case.txt", c.text);
        // Errors are counted exactly, so lines logged by the previous case must be gone before
        // this load.
        log().clear();
        pets()->loadPetConfig("pets_case.txt");
        std::vector<PetConfigData*> rows;
        pets()->getPetList(rows);
        EXPECT_EQ(idsOf(rows), c.ids);
        EXPECT_EQ(logLines("pet.txt read error!"), c.errors);
        // Cases that expect no rows have no pet 7, and the lookup would return null.
        if (!c.ids.empty()) {
            EXPECT_EQ(state()->getPetById(7)->m_nGoldPrice, 5);
        }
    }
    pets()->loadPetConfig("missing.txt");
    EXPECT_EQ(state()->getPetById(1), nullptr);
}

TEST_F(PetComponentTest, Feeding) {
    struct Case {
        const char* what;
        int level;
        int m1, m2, gold;
        bool fed;
        int m1After, m2After, goldAfter;
        std::vector<std::string> goldCodes;
    };
    // All cases feed pet 2, whose costs are (10, 5) at level 1 and (40, 20) at level 3. Macarons
    // are used first and gold covers the rest: with none at level 3 the price is 22 gold, so 22
    // succeeds and 21 changes nothing. A shortage small enough to cost 0 gold still goes through,
    // and the spending code is posted even for 0 gold. Level 4 has no cost entry.
    const Case cases[] = {
        {"enough macarons: a 0-gold payment", 1, 20, 10, 0, true, 10, 5, 0, {"4_2_0"}},
        {"3 macaron 1 missing cost 0 gold", 1, 7, 5, 0, true, 0, 0, 0, {"4_2_0"}},
        {"all missing, paid in gold", 3, 0, 0, 22, true, 0, 0, 0, {"4_2_22"}},
        {"the gold for the missing ones is short", 3, 0, 0, 21, false, 0, 0, 21, {}},
        {"level 4 is never fed", 4, 99, 99, 99, false, 99, 99, 99, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own(2, c.level);
        res()->init(c.gold, 0, c.m1, c.m2, 0);
        bus().clear();
        EXPECT_EQ(state()->feedPet(2, 0), c.fed);
        EXPECT_EQ(state()->getPetData(2)->m_nLevel, c.fed ? c.level + 1 : c.level);
        EXPECT_EQ(state()->getMacaron1(), c.m1After);
        EXPECT_EQ(state()->getMacaron2(), c.m2After);
        EXPECT_EQ(state()->getMoney(), c.goldAfter);
        EXPECT_EQ(goldSpent(), c.goldCodes);
        if (c.fed) {
            // Achievements are not reset between cases. The successful feedings reach levels 2, 2
            // and 4, so the expected progress never falls.
            EXPECT_EQ(state()->findAchieveData(12)->m_nProgress, c.level + 1) << "the pet's level, direct";
            EXPECT_TRUE(bus().postsOf("notify_achieve_target").size() == 1) << "only the gold code on the bus";
        }
    }
    // The last case left 99 gold and 99 of each macaron, so lack of means cannot explain this
    // refusal; pet 3 is simply not in the owned list.
    EXPECT_FALSE(state()->feedPet(3, 0)) << "not owned";
}

TEST_F(PetComponentTest, PurchasesByWayAndPriceKind) {
    struct Case {
        const char* what;
        int pet, way;
        int gold, silver, m1, m2;
        bool owned;  // already owned before
        bool bought;
        int goldAfter, silverAfter, m1After, m2After;
    };
    // Way 1 pays in macarons, 2 in silver and 3 in gold; way 4 is refused even with enough of
    // everything. Pet 2 costs 50 and 30 macarons, so with 50 and 0 the missing 30 are charged as
    // 28 gold, leaving 2 of 30. Pets 1 and 4 are refused by their kind, 0 and 1, although the
    // player holds 80 gold. A refused purchase leaves the balances as they were.
    const Case cases[] = {
        {"macarons", 2, 1, 0, 0, 50, 30, false, true, 0, 0, 0, 0},
        {"macarons, the missing ones in gold", 2, 1, 30, 0, 50, 0, false, true, 2, 0, 0, 0},
        {"silver, its absolute price", 2, 2, 0, 3000, 0, 0, false, true, 0, 0, 0, 0},
        {"gold", 2, 3, 80, 0, 0, 0, false, true, 0, 0, 0, 0},
        {"gold short", 2, 3, 79, 0, 0, 0, false, false, 79, 0, 0, 0},
        {"owned already: nothing taken", 2, 3, 80, 0, 0, 0, true, false, 80, 0, 0, 0},
        {"a free pet is not sold", 1, 3, 80, 0, 0, 0, false, false, 80, 0, 0, 0},
        {"a pet not for sale", 4, 3, 80, 0, 0, 0, false, false, 80, 0, 0, 0},
        {"another way", 2, 4, 80, 3000, 50, 30, false, false, 80, 3000, 50, 30},
        {"a pet not in the table", 9, 3, 80, 0, 0, 0, false, false, 80, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is replaced for each case; otherwise pet 2, bought in the first case, would
        // make the later purchases fail as already owned.
        pets()->setOwnPetList(c.owned ? std::vector<PetData>{PetData(c.pet, 1)} : std::vector<PetData>{});
        res()->init(c.gold, c.silver, c.m1, c.m2, 0);
        EXPECT_EQ(state()->buyPet(c.pet, c.way), c.bought);
        EXPECT_EQ(state()->getPetData(c.pet) != nullptr, c.bought || c.owned);
        EXPECT_EQ(state()->getMoney(), c.goldAfter);
        EXPECT_EQ(state()->getCoin(), c.silverAfter);
        EXPECT_EQ(state()->getMacaron1(), c.m1After);
        EXPECT_EQ(state()->getMacaron2(), c.m2After);
    }
}

TEST_F(PetComponentTest, AGainedPetStartsAtLevel1AndCountsDirectly) {
    pets()->setOwnPetList({PetData(1, 3)});
    // Saves what the set-up changed, so that the unsaved state checked further down can only come
    // from gaining the pet.
    state()->flushUserData();
    bus().clear();
    EXPECT_TRUE(state()->addNewPet(3));
    const PetData* pet = state()->getPetData(3);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->m_nLevel, 1);
    EXPECT_FALSE(pet->m_bTalent1 || pet->m_bTalent2 || pet->m_bTalent3);
    // The progress is the number of owned pets: pet 1 and the new pet 3 make 2.
    EXPECT_EQ(state()->findAchieveData(20)->m_nProgress, 2);
    EXPECT_TRUE(bus().postsOf("notify_achieve_target").empty()) << "the codes go straight to the achievements";
    EXPECT_EQ(bus().postsOf("notify_achieve_update").size(), 1u) << "20 has a record, 13 none";
    EXPECT_TRUE(state()->hasUnsavedUserData());
    EXPECT_FALSE(state()->addNewPet(3));
    std::vector<PetData*> owned;
    state()->getOwnPetList(owned);
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[1]->m_nId, 3) << "in the order gained";
}

TEST_F(PetComponentTest, Talents) {
    struct Case {
        const char* what;
        int pet, talent, gold;
        bool bought;
        int goldAfter;
    };
    // The order matters: the second case expects talent 1 to be bought already by the first. Pet 1
    // lists 20, 40 and 60 gold, so talent 1 takes 50 down to 30 and talent 3 fails at 59. Pet 2
    // lists a single price, which leaves its talent 2 without one.
    const Case cases[] = {
        {"talent 1", 1, 1, 50, true, 30},
        {"bought already: nothing taken", 1, 1, 50, false, 50},
        {"talent 3 short of gold", 1, 3, 59, false, 59},
        {"talent 0", 1, 0, 50, false, 50},
        {"talent 4", 1, 4, 500, false, 500},
        {"no price for talent 2", 2, 2, 500, false, 500},
        {"a pet not owned", 3, 1, 500, false, 500},
    };
    // Set once before the loop, since resetting it for each case would lose the talent that the
    // second case relies on.
    pets()->setOwnPetList({PetData(1, 1), PetData(2, 1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        res()->init(c.gold, 0, 0, 0, 0);
        EXPECT_EQ(state()->buyPetTalent(c.pet, c.talent), c.bought);
        EXPECT_EQ(state()->getMoney(), c.goldAfter);
    }
    EXPECT_TRUE(state()->getPetData(1)->m_bTalent1);
    EXPECT_EQ(state()->findAchieveData(21)->m_nProgress, 1);
    // Exactly the price of talent 2, which shows that a balance equal to the price is enough.
    res()->init(40, 0, 0, 0, 0);
    EXPECT_TRUE(state()->buyPetTalent(1, 2));
    EXPECT_EQ(pets()->getBuyTalentPetNum(), 1) << "one pet with two talents";
    EXPECT_FALSE(pets()->addPetTalent(1, 5));
}

TEST_F(PetComponentTest, TheCurrentPet) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    pets()->setOwnPetList({PetData(1, 1), PetData(2, 1)});
    EXPECT_EQ(pets()->getCurrentPetId(), 1) << "the free pet of the new player";
    EXPECT_TRUE(state()->setCurrentPet(2));
    EXPECT_EQ(state()->getCurrentPetData()->m_nId, 2);
    EXPECT_EQ(settings->getIntegerForKey("CurrentPetId", 0), 2);

    // Makes the stored setting differ from the pet in memory. Choosing pet 2 again then returns
    // false because nothing changes, yet it must still write 2 back to the settings.
    settings->setIntegerForKey("CurrentPetId", 7);
    EXPECT_FALSE(state()->setCurrentPet(2)) << "the current pet";
    EXPECT_EQ(settings->getIntegerForKey("CurrentPetId", 0), 2) << "stored again";
    EXPECT_FALSE(state()->setCurrentPet(3)) << "not owned";
    EXPECT_EQ(pets()->getCurrentPetId(), 2);
}

TEST_F(PetComponentTest, SkillListsBattleScoresAndSkillPower) {
    // The 9 already in the list shows that the call adds to the caller's vector without clearing
    // it.
    std::vector<int> skills{9};
    state()->getPetSkillCom(skills, 1, 3);
    EXPECT_EQ(skills, (std::vector<int>{9, 2, 2, 3, 1})) << "appended";
    // Skill levels run from 1 to 4 for pet 1. Values on either side, like the unknown pet 9 below,
    // add nothing, so the list keeps its five entries.
    for (int k : {0, 5, -1}) {
        state()->getPetSkillCom(skills, 1, k);
    }
    state()->getPetSkillCom(skills, 9, 1);
    EXPECT_EQ(skills.size(), 5u);

    pets()->setOwnPetList({PetData(1, 2)});
    // The score is picked by the owned pet's level: level 2 reads the second entry of 5|10|15|20.
    // Pet 2 has scores in the table but gives 0 because it is not owned.
    EXPECT_EQ(state()->getPetBattleScore(1), 10);
    EXPECT_EQ(state()->getPetBattleScore(2), 0) << "not owned";
    pets()->setOwnPetList({PetData(1, 5)});
    EXPECT_EQ(state()->getPetBattleScore(1), 0) << "a level beyond the list";

    pets()->setOwnPetList({PetData(1, 2)});
    EXPECT_TRUE(state()->addCurrentPetSp(70, 0));
    // 70 + 70 would be 140, but the capacity at level 2 is 120, so the sum is cut there and the
    // call still returns true.
    EXPECT_TRUE(state()->addCurrentPetSp(70, 1));
    EXPECT_EQ(state()->getPetData(1)->m_nSkillPower, 120) << "the capacity of level 2";
    EXPECT_TRUE(state()->clearCurrentPetSp(0));
    EXPECT_EQ(state()->getPetData(1)->m_nSkillPower, 0);
    // A second argument of 3 is refused, whereas 0 and 1 were accepted above.
    EXPECT_FALSE(state()->addCurrentPetSp(1, 3));
}

}  // namespace
