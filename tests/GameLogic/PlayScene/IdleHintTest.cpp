// The board view's per-frame update: the idle hint after 4.0 s without
// action (its looks, its sound, its hand and what holds it back) and the
// idle shine every 2.0 s.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"
#include "render/Armature.h"

namespace {

using View = GameWidget_Chessboard;

// Seven columns; no run and, apart from the records the tests put first,
// whatever moves the model finds.
const char* const kWideBoard = R"(
    1 2 3 4 5 6 1
    3 4 5 6 1 2 3
    5 6 1 2 3 4 5
    1 2 3 4 5 6 1
    3 4 5 6 1 2 3
)";

class IdleHintTest : public RoundPlaybackTest {
protected:
    void startBoard(const char* grid = kOneRunBoard) {
        ASSERT_TRUE(start(grid));
        // The first possible move, as the model keeps it: its code, then
        // the mover and the pieces it lines up with.
        m_board.m_vCanRemoveList = {{0, 1, 3, 1, 4, 0, 4}};
        restartIdleCount();
    }
    // The set-up's frame counted toward the hint; a locked frame sets the
    // count back to 0.
    void restartIdleCount() {
        m_pView->setGameOperatingMode(false);
        step(0.25f);
        m_pView->setGameOperatingMode(true);
    }
    int look(int x, int y) const { return piece(x, y) ? piece(x, y)->getAniStatus() : -1; }
    // Frames of exactly `seconds` in steps of 0.25 s (exact in binary).
    void idle(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.25) step(0.25f);
    }
};

TEST_F(IdleHintTest, TheHintComesOnTheFirstFrameAfterFourSecondsAndOnlyOnce) {
    startBoard();
    idle(4.0);
    EXPECT_EQ(nullptr, m_pView->getHintHand());
    EXPECT_EQ(View::ANI_PLAIN, look(1, 3));
    step(0.25f);
    ASSERT_NE(nullptr, m_pView->getHintHand());
    for (const auto& [x, y] : {std::pair{1, 3}, {1, 4}, {0, 4}})
        EXPECT_EQ(View::ANI_HINT, look(x, y)) << x << ", " << y;
    // The mover (1, 3) goes up to the run along the top.
    EXPECT_EQ("new_hand_up", m_pView->getHintHand()->getArmatureName());
    EXPECT_EQ(View::s_nHintHandZ, m_pView->getHintHand()->getLocalZOrder());
    EXPECT_EQ(m_pView->getItemPos(1, 3), m_pView->getHintHand()->getPosition());
    EXPECT_EQ(1u, effectTimes("fx_11").size());
    // A shown hand holds the count: no second hint, no second sound.
    idle(10.0);
    EXPECT_EQ(1u, effectTimes("fx_11").size());
}

TEST_F(IdleHintTest, NoHintWhileABoosterIsChosenOrAGuideRunsOrTheBoardIsLocked) {
    struct Case {
        const char* what;
        void (*hold)(View&);
        void (*release)(View&);
    };
    const Case cases[] = {
        {"a booster chosen", [](View& v) { v.fun_game_choose_prop("1"); },
         [](View& v) { v.fun_game_choose_prop("1"); }},
        {"a guide running", [](View&) { GameData::getInstance()->m_bGuideRunning = true; },
         [](View&) { GameData::getInstance()->m_bGuideRunning = false; }},
        {"the board locked", [](View& v) { v.setGameOperatingMode(false); },
         [](View& v) { v.setGameOperatingMode(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBoard();
        c.hold(*m_pView);
        idle(30.0);
        EXPECT_EQ(nullptr, m_pView->getHintHand());
        EXPECT_TRUE(effectTimes("fx_11").empty());
        // Once released, the count starts again from 0.
        c.release(*m_pView);
        idle(4.0);
        EXPECT_EQ(nullptr, m_pView->getHintHand());
        step(0.25f);
        EXPECT_NE(nullptr, m_pView->getHintHand());
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

TEST_F(IdleHintTest, TheHandTakesItsDirectionAndBeyondColumnSixIsMirroredWithTheOtherName) {
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        const char* hand;
        bool mirrored;
    };
    const Case cases[] = {
        {"two specials side by side", {0, 2, 1, 3, 1}, "new_hand_right", false},
        {"a mover left of a column pair", {0, 1, 2, 2, 1, 2, 3}, "new_hand_right", false},
        {"a mover below a row pair", {0, 3, 1, 3, 2, 4, 2}, "new_hand_up", false},
        {"a mover right of a column pair", {0, 3, 2, 2, 1, 2, 3}, "new_hand_left", false},
        {"a mover in column 7 going left", {0, 7, 2, 6, 1, 6, 3}, "new_hand_right", true},
        {"a mover in column 7 going right", {0, 7, 2, 8, 1, 8, 3}, "new_hand_left", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start(R"(
            1 2 3 4 5 6 1 2 3
            3 4 5 6 1 2 3 4 5
            5 6 1 2 3 4 5 6 1
            1 2 3 4 5 6 1 2 3
            3 4 5 6 1 2 3 4 5
        )"));
        m_board.m_vCanRemoveList = {c.record};
        restartIdleCount();
        idle(4.25);
        eng::Armature* hand = m_pView->getHintHand();
        ASSERT_NE(nullptr, hand);
        EXPECT_EQ(c.hand, hand->getArmatureName());
        EXPECT_EQ(c.mirrored, hand->getScaleX() < 0.0f);
        EXPECT_EQ(m_pView->getItemPos(c.record[1], c.record[2]), hand->getPosition());
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

TEST_F(IdleHintTest, ARecordWithoutADirectionKeepsItsLooksAndSoundsOnce) {
    startBoard();
    // Diagonal partners: no hand.
    m_board.m_vCanRemoveList = {{0, 1, 1, 2, 2, 3, 3}};
    idle(4.25);
    EXPECT_EQ(nullptr, m_pView->getHintHand());
    EXPECT_EQ(View::ANI_HINT, look(1, 1));
    idle(8.0);
    EXPECT_EQ(1u, effectTimes("fx_11").size());
}

TEST_F(IdleHintTest, AShineEveryTwoSecondsOnAThirdOfTheJewelsAtMostFifteen) {
    struct Case {
        const char* what;
        std::string grid;
        int shines;
    };
    std::string fifty;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 10; ++col) fifty += std::to_string(1 + (row * 2 + col) % 6) + " ";
        fifty += "\n";
    }
    const Case cases[] = {
        {"two jewels", "1 8 8\n8 8 2\n8 8 8", 0},
        {"fifty jewels", fifty, 15},
        {"seven jewels", "1 2 3 4\n5 6 1 8", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start(c.grid));
        m_pView->setGameOperatingMode(false);
        const auto shining = [this]() {
            int n = 0;
            for (int y = 0; y < m_board.getRows(); ++y) {
                for (int x = 0; x < m_board.getCols(); ++x) {
                    const GameWidget_ChessPiece* jewel = piece(x, y);
                    if (jewel && jewel->getShine() && jewel->getShine()->isVisible()) ++n;
                }
            }
            return n;
        };
        // With the set-up's frame of 1/60 s, the shine comes in the
        // eighth frame of 0.25 s.
        idle(1.75);
        EXPECT_EQ(0, shining());
        step(0.25f);
        EXPECT_EQ(c.shines, shining());
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

}  // namespace
