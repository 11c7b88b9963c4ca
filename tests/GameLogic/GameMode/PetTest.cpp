// The pet of a level: its status while jewels of its colour are removed,
// its battle-score bonus at the end of a frame, and its skill's aim.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "RoundTestSupport.h"
#include "SeededRuns.h"
#include "Vesk/Vesk_Helper.h"
#include "support/TestSupport.h"

namespace {

using round_support::NotifyRecorder;

// The player owns pet `id` at level 2 and takes it into the level; its
// bonus is 15 % at level 2, and `skills` are its skill lists.
class PetTest : public ::testing::Test {
protected:
    // Level 2 picks the second entry of the percent table, so a test that sets its pet up here
    // gets 15 % of the round score as its bonus. A test that needs another level or table calls
    // the board_fixture function directly.
    void usePet(int id, const std::vector<std::vector<int>>& skills = {}) {
        board_fixture::usePet(id, 2, {10, 15, 20}, skills);
    }
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    // The pet is set up apart from the boards and handed to none of them, so it would outlive a
    // test's boards. Clearing it here lets NoCurrentPetNoStatusNoBonus start without a current
    // pet.
    void TearDown() override {
        board_fixture::clearPets();
        orbis::test::TestSupport::endTest();
    }
};

// For status 1 the check looks through the cells being removed for an uncovered jewel whose type
// is the pet's id, and posts once however many match: "3 3 1" has two such cells and gives the
// single payload "3,1". Status -1 does no such search, which is why pet 8 is told of the end
// although it never got a start. On the pet-trial board neither status is posted.
TEST_F(PetTest, StatusWhileJewelsOfThePetColourAreRemoved) {
    struct Case {
        const char* what;
        int petId;
        bool petTrial;
        const char* board;
        int status;
        // Expected payloads in posting order, each made of the pet id and the status; empty when
        // nothing may be posted.
        std::vector<std::string> payloads;
    };
    const Case cases[] = {
        {"a jewel of the pet's colour being removed", 3, false, "3 3 1", 1, {"3,1"}},
        {"only other colours being removed", 3, false, "1 1 3", 1, {}},
        {"its colour under a locked cover", 3, false, "3+k 1 1", 1, {}},
        {"a pet whose id is no jewel colour", 8, false, "8 8 1", 1, {}},
        {"the end of the removal, also for that pet", 8, false, "8 8 1", -1, {"8,-1"}},
        {"the pet-trial board", 3, true, "3 3 1", 1, {}},
        {"the pet-trial board at the end of the removal", 3, true, "3 3 1", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usePet(c.petId);
        // The recorder is made anew for each case, so posts of an earlier pet cannot slip into
        // this case's list.
        NotifyRecorder recorder;
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board));
        board.m_bPetTrial = c.petTrial;
        // The first two cells are being removed.
        board.getCellInfo(0, 0)->onRemoveDidStart(1);
        board.getCellInfo(1, 0)->onRemoveDidStart(1);
        board.checkPetAniStatus(c.status);
        std::vector<std::string> payloads;
        for (const auto& posted : recorder.named(GameModel_Chessboard::s_szPetStatus)) {
            EXPECT_TRUE(posted.immediate);
            payloads.push_back(posted.payload);
        }
        EXPECT_EQ(c.payloads, payloads);
    }
}

// No pet is set up here on purpose. The board holds a removed jewel and a round score of 1000,
// which would be worth 150 to the pet of usePet, so the zero and the missing posts can only come
// from there being no current pet.
TEST_F(PetTest, NoCurrentPetNoStatusNoBonus) {
    NotifyRecorder recorder;
    GameModel_Chessboard board;
    ASSERT_TRUE(board_fixture::load(board, "3 3 1"));
    board.getCellInfo(0, 0)->onRemoveDidStart(1);
    board.checkPetAniStatus(1);
    board.checkPetAniStatus(-1);
    board.m_nRoundScore = 1000;
    EXPECT_EQ(0, board.addPetAdditionScore());
    // Looks at the posts of every name, so it covers the score notification as well as the pet
    // status.
    EXPECT_TRUE(recorder.posts.empty());
}

TEST_F(PetTest, BattleScoreBonus) {
    struct Case {
        uint32_t roundScore;
        int bonus;
    };
    // The bonus is 15 % of the round score rounded down: 7 gives 1.05 and so 1, 6 gives 0.9 and so
    // 0, and 1001 gives 150.15 and so 150.
    const Case cases[] = {{7, 1}, {6, 0}, {100, 15}, {1001, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundScore);
        usePet(2);
        NotifyRecorder recorder;
        GameModel_Chessboard board;
        // Both totals start at the same value other than zero, so the checks below show that the
        // bonus is added to each of them and does not replace what was there.
        board.m_nScore = 500;
        board.m_goalInfo.m_nCurScore = 500;
        board.m_nRoundScore = c.roundScore;
        EXPECT_EQ(c.bonus, board.addPetAdditionScore());
        EXPECT_EQ(500u + c.bonus, board.m_nScore);
        EXPECT_EQ(board.m_nScore, board.m_goalInfo.m_nCurScore);
        const auto posted = recorder.named("notify_chessboard_score_change");
        // The payload is the bonus itself, not the new total, and a bonus that rounds down to zero
        // posts nothing.
        if (c.bonus > 0) {
            ASSERT_EQ(1u, posted.size());
            EXPECT_EQ(std::to_string(c.bonus), posted[0].payload);
            EXPECT_TRUE(posted[0].immediate);
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
}

// Each case must give a bonus of zero. The table has three entries, so level 4 has no percent to
// read. At -50 % a round score of 1000 would cost the player 500 points, but a pet never lowers
// the score.
TEST_F(PetTest, NoBonusBeyondThePetTableOrForAPetNotOwned) {
    struct Case {
        const char* what;
        int ownedLevel;  // 0: the current pet is not owned
        std::vector<int> percents;
    };
    const Case cases[] = {
        {"a level beyond the table", 4, {10, 15, 20}},
        {"the current pet not owned", 0, {10, 15, 20}},
        {"a negative percent in the table", 1, {-50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board_fixture::usePet(2, c.ownedLevel, c.percents, {});
        GameModel_Chessboard board;
        board.m_nRoundScore = 1000;
        EXPECT_EQ(0, board.addPetAdditionScore());
        EXPECT_EQ(0u, board.m_nScore);
    }
}

// The end of a frame takes the bonus from the round score and then clears that score, so 100
// leaves 15 in m_nScore and 0 in m_nRoundScore. The order matters, since a score cleared first
// would give no bonus.
TEST_F(PetTest, FrameEndFeedsThePetOutsideThePetTrial) {
    usePet(2);
    GameModel_Chessboard board;
    board.m_nRoundScore = 100;
    board.doRoundFrameEndAction();
    EXPECT_EQ(15u, board.m_nScore);
    EXPECT_EQ(0u, board.m_nRoundScore);

    // In the pet trial the whole step is left out: no bonus is added, and the round score also
    // keeps its 100.
    GameModel_Chessboard trial;
    trial.m_bPetTrial = true;
    trial.m_nRoundScore = 100;
    trial.doRoundFrameEndAction();
    EXPECT_EQ(0u, trial.m_nScore);
    EXPECT_EQ(100u, trial.m_nRoundScore);
}

// Skills are numbered from 1, so skill 1 uses the first list and skill 2 finds none here. A list
// as used in these tests is a shot kind followed by the number of shots. Even without targets the
// result names the pet and the skill that were asked for, and no removal is started.
TEST_F(PetTest, SkillWithoutTargetsReportsIt) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> skills;
        int skill;
        const char* board;
    };
    const Case cases[] = {
        {"no skill list of that index", {{0, 3}}, 2, "1 2 3"},
        {"an empty skill list", {{}}, 1, "1 2 3"},
        {"no candidate: holes, goal pieces and fixed blocks", {{0, 3}}, 1, ". 12 15 _"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usePet(4, c.skills);
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board));
        const GameModel_PetUsingSkillInfo used = board.pet_usingSkill(4, c.skill);
        EXPECT_EQ(4, used.m_nPetId);
        EXPECT_EQ(c.skill, used.m_nSkill);
        EXPECT_FALSE(used.hasTargets());
        EXPECT_TRUE(board.m_vRemoveAlone.empty());
    }
}

// The skill asks for three shots, but a cell that was aimed at leaves its list, so a board with
// fewer candidates yields fewer targets: two for "1 _ 2" and one for "12 15 8".
TEST_F(PetTest, ThreeSingleShotsOnFewCandidates) {
    struct Case {
        const char* what;
        const char* board;
        std::set<int> hit;  // columns of the targets, in row 0
    };
    const Case cases[] = {
        // The third shot finds both lists empty and is skipped.
        {"two jewels and no obstacle", "1 _ 2", {0, 2}},
        {"obstacles are targets, goal pieces and fixed blocks are not", "12 15 8", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usePet(4, {{0, 3}});
        GameModel_Chessboard board;
        ASSERT_TRUE(board_fixture::load(board, c.board));
        const GameModel_PetUsingSkillInfo used = board.pet_usingSkill(4, 1);
        std::set<int> hit;
        for (const GameModel_PetSkillInfo& target : used.m_vTargets) {
            EXPECT_EQ(PET_SHOT_SINGLE, target.m_nKind);
            EXPECT_EQ(0, target.m_nY);
            hit.insert(target.m_nX);
        }
        // The set drops duplicates, so comparing its expected size with the length of the target
        // list proves that no cell was aimed at twice.
        EXPECT_EQ(c.hit.size(), used.m_vTargets.size());
        EXPECT_EQ(c.hit, hit);
        // Single shots are removals of the pet.
        ASSERT_EQ(c.hit.size(), board.m_vRemoveAlone.size());
        for (const GameModel_PieceRemove_alone& removal : board.m_vRemoveAlone) {
            EXPECT_EQ(REMOVED_BY_PET, removal.m_nSource);
        }
    }
}

TEST_F(PetTest, AShotIntoCellsAlreadyBeingRemovedHitsTheFirstAgain) {
    // The first target is a random choice among the three jewels, so the rule is tried with
    // several seeds.
    seeded_runs::forEachSeed(8, [&] {
        usePet(4, {{1, 2}});
        GameModel_Chessboard board;
        // Three jewels above goal pieces, which are never targets: both
        // shots aim at jewels.
        ASSERT_TRUE(board_fixture::load(board, "1 2 3\n12 12 12"));
        const GameModel_PetUsingSkillInfo used = board.pet_usingSkill(4, 1);
        ASSERT_EQ(2u, used.m_vTargets.size());
        // The row shot put the whole row into removal; the second shot takes
        // the first remaining jewel again (a different cell from the first).
        EXPECT_EQ(1, used.m_vTargets[0].m_nY);
        EXPECT_EQ(1, used.m_vTargets[1].m_nY);
        EXPECT_NE(used.m_vTargets[0].m_nX, used.m_vTargets[1].m_nX);
        // The text's last line is row 0, so the jewels lie in row 1. Both row shots stay there and
        // leave the goal pieces of row 0 alone.
        for (int x = 0; x < 3; ++x) {
            EXPECT_GT(board.getCellInfo(x, 1)->m_item.m_nRemoveStatus, 0);
            EXPECT_EQ(0, board.getCellInfo(x, 0)->m_item.m_nRemoveStatus);
        }
    });
}

// Runs each shot kind from the same centre: a single cell, its row, its column, the 3 x 3 area and
// both diagonals. Kind 9 still reports its target but removes nothing.
TEST_F(PetTest, ShapesStartedAtTheTarget) {
    struct Case {
        int kind;
        // Cells removed relative to a target at the centre of a 5 x 5 board.
        std::vector<std::pair<int, int>> offsets;
    };
    const Case cases[] = {
        {0, {{0, 0}}},
        {1, {{-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}}},
        {2, {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}}},
        {3, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
        {4, {{-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {-2, 2}, {-1, 1}, {1, -1}, {2, -2}}},
        {9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        usePet(4, {{c.kind, 1}});
        GameModel_Chessboard board;
        // Only the centre is a jewel: the shot aims there (no obstacle).
        ASSERT_TRUE(board_fixture::load(board,
                                        "23 23 23 23 23\n23 23 23 23 23\n23 23 1 23 23\n"
                                        "23 23 23 23 23\n23 23 23 23 23"));
        // Fixed blocks are removable but never a target.
        for (GameModel_ChessCell& cell : board.m_vCells) {
            // The condition spares the centre jewel, which has to keep its type to remain the only
            // candidate. With one candidate the aim is not random, and the test needs no seed.
            if (cell.m_item.m_nType == ITEM_ADD_MOVES) {
                cell.m_item.m_nType = ITEM_COVER_THROWER;
            }
        }
        const GameModel_PetUsingSkillInfo used = board.pet_usingSkill(4, 1);
        ASSERT_EQ(1u, used.m_vTargets.size());
        EXPECT_EQ(c.kind, used.m_vTargets[0].m_nKind);
        EXPECT_EQ(2, used.m_vTargets[0].m_nX);
        EXPECT_EQ(2, used.m_vTargets[0].m_nY);
        std::set<std::pair<int, int>> removed;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (board.getCellInfo(x, y)->m_item.m_nRemoveStatus > 0) {
                    // Stored relative to the centre (2, 2), so a removed cell at (0, 2) becomes
                    // (-2, 0), as in the table.
                    removed.insert({x - 2, y - 2});
                }
            }
        }
        const std::set<std::pair<int, int>> expected(c.offsets.begin(), c.offsets.end());
        EXPECT_EQ(expected, removed);
    }
}

// The board offers one jewel and one obstacle, so the share of shots at column 0 is the chance of
// aiming at a jewel: about 0.7 for single shots and 0.9 for line shots. Over 2000 shots the bounds
// lie roughly four standard deviations from these values.
TEST_F(PetTest, SingleShotsAimAtJewelsSevenTimesInTenLineShotsNine) {
    struct Case {
        int kind;
        double low, high;
    };
    // Kind 9 is a line-shape weight without a removal, so the board stays.
    const Case cases[] = {{0, 0.66, 0.74}, {9, 0.87, 0.93}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Seeding inside the loop makes each case repeatable and independent of the one before it.
        Vesk_Helper::rndSeed(12345);
        usePet(4, {{c.kind, 1}});
        int jewels = 0;
        const int shots = 2000;
        for (int i = 0; i < shots; ++i) {
            // A fresh board for each shot, because a single shot puts its cell into removal and
            // would change the next choice.
            GameModel_Chessboard board;
            ASSERT_TRUE(board_fixture::load(board, "1 8"));
            const GameModel_PetUsingSkillInfo used = board.pet_usingSkill(4, 1);
            ASSERT_EQ(1u, used.m_vTargets.size());
            jewels += used.m_vTargets[0].m_nX == 0 ? 1 : 0;
        }
        const double share = static_cast<double>(jewels) / shots;
        EXPECT_GT(share, c.low);
        EXPECT_LT(share, c.high);
    }
}

}  // namespace
