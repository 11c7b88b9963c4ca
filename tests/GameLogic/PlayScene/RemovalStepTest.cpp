// The removal step on small boards: the combo sound by cascade, single
// removals at the times of their codes and the step's end, the colour
// piece's bolts and its targets' times, two colour pieces swapped, the
// specials runs make, the order of a vertical run, uncovered hidden
// targets and the throttled sounds.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"
#include "base/Clock.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ParticleSystemQuad.h"

namespace {

using Order = Abs_ChessGame_Widget_Chessboard;

constexpr double kSlack = 0.012;

// Nine columns of plain jewels without a run, no special.
const char* const kWideBoard = R"(
    1 2 3 4 5 6 1 2 3
    2 3 4 5 6 1 2 3 4
    3 4 5 6 1 2 3 4 5
    4 5 6 1 2 3 4 5 6
    5 6 1 2 3 4 5 6 1
    6 1 2 3 4 5 6 1 2
    1 2 3 4 5 6 1 2 3
    2 3 4 5 6 1 2 3 4
    3 4 5 6 1 2 3 4 5
)";

class RemovalStepTest : public RoundPlaybackTest {
protected:
    // The board view's own children of a kind (effects added to it).
    template <class T>
    std::vector<T*> effects() const {
        std::vector<T*> found;
        for (eng::Node* child : m_pView->getChildren()) {
            if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
        }
        return found;
    }
    // Frames for `limit` seconds; when each node left its cell (removed or
    // untagged), -1 for one that did not.
    std::vector<double> removalTimes(const std::vector<eng::Node*>& nodes, double limit) {
        std::vector<eng::RefPtr<eng::Node>> held(nodes.begin(), nodes.end());
        std::vector<double> times(nodes.size(), -1.0);
        const double end = now() + limit;
        while (now() < end) {
            step(static_cast<float>(kFrame));
            for (size_t i = 0; i < nodes.size(); ++i) {
                if (times[i] < 0 && (!nodes[i]->getParent() || nodes[i]->getTag() == 0)) times[i] = now();
            }
        }
        return times;
    }
};

TEST_F(RemovalStepTest, TheComboSoundFollowsTheCascade) {
    const struct {
        int cascade;
        const char* sound;  // null: none
    } cases[] = {{1, nullptr}, {2, "fx_18"}, {5, "fx_21"}, {9, "fx_25"}, {20, "fx_25"}};
    ASSERT_TRUE(start(kWideBoard));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cascade);
        clearRecords();
        m_board.m_nCascade = static_cast<int16_t>(c.cascade);
        m_pView->func_roundFrame_remove_begin(nullptr);
        m_pView->stopAllActions();
        int plays = 0;
        for (int n = 18; n <= 25; ++n) {
            const int heard = static_cast<int>(effectTimes("fx_" + std::to_string(n)).size());
            plays += heard;
            if (c.sound && std::string(c.sound) == "fx_" + std::to_string(n)) {
                EXPECT_EQ(1, heard);
            }
        }
        EXPECT_EQ(c.sound ? 1 : 0, plays);
    }
}

TEST_F(RemovalStepTest, ABeamsSingleRemovalsGoAtTheirCodesAndTheStepEndsPointThreeSecondsAfterTheLast) {
    ASSERT_TRUE(start(kWideBoard));
    // A row beam through row 4, set off from (0, 4): codes 0 to 8.
    std::vector<eng::Node*> pieces;
    for (int x = 0; x < 9; ++x) {
        m_board.m_vRemoveAlone.push_back({static_cast<uint8_t>(x), 4, x, REMOVED_BY_BOARD});
        pieces.push_back(piece(x, 4));
    }
    m_board.m_vAniInfos.push_back(GameModel_Chessboard::createAniInfo(0, 4, EFFECT_ROW, 0));
    m_pView->func_roundFrame_remove_begin(nullptr);
    // The beam's armature waits hidden, then plays with its sound.
    std::vector<eng::Armature*> beams = effects<eng::Armature>();
    ASSERT_EQ(1u, beams.size());
    EXPECT_EQ("play_fx_ex_2", beams[0]->getArmatureName());
    EXPECT_FALSE(beams[0]->isVisible());
    eng::RefPtr<eng::Armature> beam(beams[0]);
    const std::vector<double> removed = removalTimes(pieces, 0.7);
    for (int x = 0; x < 9; ++x) {
        EXPECT_NEAR(x * 0.06, removed[static_cast<size_t>(x)], kSlack) << "column " << x;
    }
    EXPECT_TRUE(beam->isVisible());
    EXPECT_EQ("ex_2_1", beam->getAnimation()->getCurrentMovementID());
    ASSERT_EQ(1u, effectTimes("fx_13").size());
    EXPECT_NEAR(0.0, effectTimes("fx_13")[0], kSlack);
    // The step ends (the model commits and empties the records) at 0.78 s.
    runFor(0.78 - now() - 0.01);
    EXPECT_FALSE(m_board.m_vRemoveAlone.empty());
    runFor(0.02);
    EXPECT_TRUE(m_board.m_vRemoveAlone.empty());
    // The beam leaves 0.8 s after it started.
    EXPECT_NE(nullptr, beam->getParent());
    runFor(0.8 - now() + 0.01);
    EXPECT_EQ(nullptr, beam->getParent());
}

TEST_F(RemovalStepTest, AStepOfRunsAloneEndsAfterPointThreeSeconds) {
    ASSERT_TRUE(start("1 1 1 2\n2 3 4 5\n3 4 5 6\n4 5 6 1"));
    for (int x = 0; x < m_board.getCols(); ++x) {
        m_board.getCellInfo(x, 3)->m_terrain.m_nDirs[0] = DIR_NONE;
    }
    ASSERT_TRUE(m_board.piece_check_canRemove());
    m_board.m_vAniInfos.push_back(GameModel_Chessboard::createAniInfo(3, 0, EFFECT_AREA, 30));
    m_pView->func_roundFrame_begin(nullptr);
    // The run's pieces go at once.
    EXPECT_EQ(nullptr, piece(0, 3));
    EXPECT_EQ(nullptr, piece(2, 3));
    runFor(0.29);
    EXPECT_EQ(ITEM_COLOUR_FIRST, m_board.getCellInfo(0, 3)->m_item.m_nType);
    runFor(0.02);
    EXPECT_EQ(ITEM_EMPTY, m_board.getCellInfo(0, 3)->m_item.m_nType);
    // The blast set at code 30 has not started yet: the step does not wait.
    EXPECT_TRUE(effectTimes("fx_14").empty());
    runFor(1.8 - now() + 0.01, kCoarse);
    EXPECT_EQ(1u, effectTimes("fx_14").size());
}

// A colour piece at (2, 2) beside a 1; 1s at (0, 0), (4, 4) and (3, 1).
const char* const kColourBoard = R"(
    2 3 4 5 1
    3 4 5 6 2
    4 5 7 1 3
    5 6 2 1 4
    1 2 3 4 5
)";

TEST_F(RemovalStepTest, AColourPiecesBoltsLeaveAtPointOneArriveAtPointSixAndItsTargetsGoLater) {
    ASSERT_TRUE(start(kColourBoard));
    m_board.getCellInfo(2, 2)->m_item.m_nColorTarget = 1;
    m_board.clearPlayerStepInfo();
    m_board.piece_remove_one(2, 2, 0, REMOVED_BY_BOARD);
    std::vector<double> expected;
    std::vector<eng::Node*> pieces;
    for (const GameModel_PieceRemove_alone& single : m_board.m_vRemoveAlone) {
        expected.push_back(GameModel_Chessboard::pieceRealDelay(single.m_nDelay) * 0.06 + 1.1);
        pieces.push_back(piece(single.m_nX, single.m_nY));
    }
    ASSERT_EQ(5u, pieces.size());  // the colour piece and four 1s
    std::vector<eng::RefPtr<eng::Node>> held(pieces.begin(), pieces.end());
    m_pView->playerActiveRemovePiece();

    runFor(0.09);
    EXPECT_TRUE(effects<eng::ParticleSystemQuad>().empty());
    runFor(0.02);
    std::vector<eng::ParticleSystemQuad*> bolts = effects<eng::ParticleSystemQuad>();
    ASSERT_EQ(4u, bolts.size());
    for (eng::ParticleSystemQuad* bolt : bolts) {
        EXPECT_EQ(4, bolt->getLocalZOrder());
        EXPECT_NE(nullptr, bolt->getChildByTag(100));
    }
    runFor(0.6 - now() - 0.01);
    EXPECT_TRUE(effectTimes("fx_16").empty());
    runFor(0.02);
    // Four bolts arrive together: one sound; the light heads are gone.
    EXPECT_EQ(1u, effectTimes("fx_16").size());
    for (eng::ParticleSystemQuad* bolt : effects<eng::ParticleSystemQuad>()) {
        EXPECT_EQ(nullptr, bolt->getChildByTag(100));
    }
    const std::vector<double> removed = removalTimes(pieces, 1.2 - now());
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_NEAR(expected[i], removed[i], kSlack) << "record " << i;
    // The step ends 0.3 s after the latest of them: the model takes the
    // pieces off.
    runFor(1.1 + 0.3 - now() - 0.01);
    EXPECT_EQ(ITEM_COLOUR_PIECE, m_board.getCellInfo(2, 2)->m_item.m_nType);
    runFor(0.02);
    EXPECT_EQ(ITEM_EMPTY, m_board.getCellInfo(2, 2)->m_item.m_nType);
}

TEST_F(RemovalStepTest, TwoColourPiecesSwappedSendNoBoltAndTheCodeIsClearedAfterTheFirstStep) {
    ASSERT_TRUE(start("2 3 4 5\n3 7 7 6\n4 5 6 1\n5 6 1 2"));
    swap(1, 2, DIR_RIGHT);
    ASSERT_EQ(SWAP_TWO_COLOUR_PIECES, m_pView->getSwapResult().m_nCode);
    runFor(0.15 + 1.0, kCoarse);
    EXPECT_TRUE(effects<eng::ParticleSystemQuad>().empty());
    EXPECT_EQ(SWAP_TWO_COLOUR_PIECES, m_pView->getSwapResult().m_nCode);
    // Every cell goes; the step ends and the code is back to 0.
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(SWAP_NONE, m_pView->getSwapResult().m_nCode);
}

TEST_F(RemovalStepTest, ARunThatMakesAColourPieceShowsItInPlaceAndTheRestGoesAtOnce) {
    // (2, 3) down makes five 1s along the top; the pivot is the swapped cell.
    ASSERT_TRUE(start("1 1 2 1 1\n3 4 1 5 6\n4 5 6 2 3\n5 6 2 3 4\n6 2 3 4 5"));
    swap(2, 3, DIR_UP);
    runFor(0.16);
    EXPECT_EQ(1u, effectTimes("fx_17").size());
    ASSERT_NE(nullptr, piece(2, 4));
    EXPECT_EQ(ITEM_COLOUR_PIECE, piece(2, 4)->getType());
    for (const int x : {0, 1, 3, 4}) EXPECT_EQ(nullptr, piece(x, 4)) << x;
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(ITEM_COLOUR_PIECE, m_board.getCellInfo(2, 4)->m_item.m_nType);
    ASSERT_NE(nullptr, piece(2, 4));
    EXPECT_EQ(ITEM_COLOUR_PIECE, piece(2, 4)->getType());
}

TEST_F(RemovalStepTest, AVerticalRunGoesFromItsPivotThenFromTheTopDown) {
    // (1, 2) left makes 1 1 1 up column 0 with its pivot at the bottom; the
    // top one stands on a ground, which reports after its piece.
    ASSERT_TRUE(start("1+g 2 3\n1 3 4\n2 1 5\n3 4 6\n4 5 1"));
    m_board.m_nMapId = 3;
    swap(1, 2, DIR_LEFT);
    runFor(0.16);
    EXPECT_EQ((std::vector<std::string>{"2_3_1_1", "2_3_1_1", "2_3_1_16", "2_3_1_1"}), taskCodes());
    EXPECT_EQ((std::vector<int>{3, 0, 0, 0, 0, 0}), jewelAchievements());
}

TEST_F(RemovalStepTest, UncoveredHiddenTargetsRiseAtTheirTimeAndAreReportedEvenWithoutANode) {
    ASSERT_TRUE(start("1 2 3\n2 3 4\n3 4 5"));
    m_board.m_nMapId = 12;
    eng::Node* target = eng::Node::create();
    m_pView->addItem(1, 1, target, Order::ORDER_UNDER_GROUND);
    eng::RefPtr<eng::Node> held(target);
    GameModel_UnderGroundInfo shown;
    shown.m_nX = 1;
    shown.m_nY = 1;
    shown.m_nType = ITEM_HIDDEN_TARGET;
    shown.m_nDelay = 5;
    GameModel_UnderGroundInfo missing = shown;
    missing.m_nX = 2;
    m_board.m_vUnderGroundFound = {shown, missing};
    const eng::Vec2 start = target->getPosition();
    m_pView->func_roundFrame_remove_begin(nullptr);
    EXPECT_EQ((std::vector<std::string>{"2_12_1_18", "2_12_1_18"}), taskCodes());
    runFor(0.29);
    EXPECT_EQ(Order::ORDER_UNDER_GROUND, target->getLocalZOrder());
    runFor(0.02);
    EXPECT_EQ(11, target->getLocalZOrder());
    runFor(3.0, kCoarse);
    EXPECT_EQ(nullptr, target->getParent());
    EXPECT_EQ(start + eng::Vec2(50, 100), target->getPosition());
}

TEST_F(RemovalStepTest, AThrottledSoundRepeatsOnlyAfterMoreThan55Milliseconds) {
    ASSERT_TRUE(start(kWideBoard));
    eng::Clock::advanceWithFrames(false);
    const struct {
        double after;  // seconds since the last try
        bool heard;
    } tries[] = {{0.0, true}, {0.055, false}, {0.001, true}, {0.030, false}, {0.030, true}, {0.0, false}};
    int expected = 0;
    for (const auto& t : tries) {
        eng::Clock::advance(t.after);
        m_pView->playBattleEffect("fx_13");
        expected += t.heard ? 1 : 0;
        EXPECT_EQ(expected, static_cast<int>(effectTimes("fx_13").size())) << "after " << t.after;
    }
    // Names are throttled each on its own.
    m_pView->playBattleEffect("fx_14");
    EXPECT_EQ(1u, effectTimes("fx_14").size());
}

}  // namespace
