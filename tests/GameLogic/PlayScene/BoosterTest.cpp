// Boosters on the board view: choosing, cancelling and switching them by
// the bar's notification, the aim and its highlight, the release that
// locks at once and uses the booster 0.7 s later, the free swap, and the
// releases and swaps that spend nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameData/ToolComponent.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"
#include "core/InputInjector.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"

namespace {

using View = GameWidget_Chessboard;

constexpr double kSlack = 0.015;
constexpr int kRemoveOne = GameConfig_Play::s_nPropRemoveOne;
constexpr int kRemoveArea = GameConfig_Play::s_nPropRemoveArea;
constexpr int kFreeSwap = GameConfig_Play::s_nPropFreeSwap;
// The player gets this many more of each booster at the start.
constexpr unsigned kGiven = 3;

// Top row first, as kOneRunBoard, with a pinned piece (9) at (3, 2).
const char* const kPinnedBoard = R"(
    1 2 1 3 4
    2 1 4 5 6
    3 4 5 9 2
    4 5 6 2 4
    1 1 2 1 3
)";

class BoosterTest : public RoundPlaybackTest {
protected:
    void SetUp() override {
        RoundPlaybackTest::SetUp();
        for (const int id : {kRemoveOne, kRemoveArea, kFreeSwap}) {
            ToolComponent::getInstance()->AddTool(id, kGiven);
            m_owned[id] = owned(id);
        }
    }
    void startBoard(const char* grid = kOneRunBoard) {
        ASSERT_TRUE(start(grid));
        // New pieces that make no run with what is left.
        m_board.m_vDropRules = {5, 0, 6, 0, 5, 0, 6, 0, 5, 0, 6, 0, 5, 0, 6, 0, 5, 0};
    }
    // The bar's choice, posted for the next logic tick as the bar posts
    // it, and that tick.
    void choose(const std::string& payload) {
        app->postNotify(View::s_szPropChose, payload, false);
        runFor(0.25, kCoarse);
    }
    // The tools of `id` spent since set-up.
    int spent(int id) const { return m_owned.at(id) - owned(id); }
    std::map<int, int> m_owned;
    static int owned(int id) {
        return static_cast<int>(ToolComponent::getInstance()->getToolFromUserData(id)->m_nCount);
    }
    int look(int x, int y) const { return piece(x, y) ? piece(x, y)->getAniStatus() : -1; }
    // The cells showing the selected look.
    std::vector<std::pair<int, int>> highlighted() const {
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < m_board.getRows(); ++y) {
            for (int x = 0; x < m_board.getCols(); ++x) {
                if (look(x, y) == View::ANI_SELECTED) cells.emplace_back(x, y);
            }
        }
        return cells;
    }
    void touchBegan(const eng::Vec2& at) { input()->injectTouchBegan(1, at.x, at.y); }
    void touchMoved(const eng::Vec2& at) { input()->injectTouchMoved(1, at.x, at.y); }
    void touchEnded(const eng::Vec2& at) { input()->injectTouchEnded(1, at.x, at.y); }
    // A point well off the board, to its left.
    eng::Vec2 offBoard() const { return boardPoint(0, 0, -300.0f, 0.0f); }
};

TEST_F(BoosterTest, ChoosingCancellingAndSwitchingAreAnnouncedToTheBar) {
    struct Case {
        const char* what;
        std::vector<std::string> chosen;
        int mode;
        std::vector<std::string> announced;
    };
    const Case cases[] = {
        {"one booster", {"2"}, 2, {"2"}},
        {"the same one again cancels it", {"2", "2"}, 0, {"2", "0"}},
        {"another one switches", {"1", "2"}, 2, {"1", "0", "2"}},
        {"a negative id cancels", {"1", "-1"}, 0, {"1", "0"}},
        {"0 changes nothing", {"1", "0"}, 1, {"1"}},
        {"an id beyond a signed byte is refused", {"200"}, 0, {}},
        {"any other positive id is kept", {"3"}, 3, {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBoard();
        for (const std::string& id : c.chosen) choose(id);
        EXPECT_EQ(c.mode, m_pView->getPropMode());
        EXPECT_EQ(c.announced, payloads(View::s_szPropSelectAni));
        choose("-1");
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

TEST_F(BoosterTest, TheAreaAimAtACornerHighlightsTheClippedSquareAndOffTheBoardNothing) {
    startBoard();
    choose("2");
    touchBegan(boardPoint(0, 0));
    step();
    ASSERT_NE(nullptr, m_pView->getPropAimAni());
    EXPECT_EQ("play_ani_20", m_pView->getPropAimAni()->getArmatureName());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}), highlighted());
    // The middle of the board: the whole square.
    touchMoved(boardPoint(2, 2));
    EXPECT_EQ(9u, highlighted().size());
    // Off the board: nothing is lit, and releasing there spends nothing.
    touchMoved(offBoard());
    EXPECT_TRUE(highlighted().empty());
    touchEnded(offBoard());
    runFor(1.0, kCoarse);
    EXPECT_EQ(0, spent(kRemoveArea));
    EXPECT_EQ(0, m_pView->getPropMode());
    EXPECT_EQ(nullptr, m_pView->getPropAimAni());
    EXPECT_TRUE(m_pView->isPlayerOperatingMode());
    EXPECT_EQ((std::vector<std::string>{"2", "0"}), payloads(View::s_szPropSelectAni));
    EXPECT_TRUE(posts(View::s_szRoundEnd).empty());
}

TEST_F(BoosterTest, ReleasingOnACellLocksAtOnceAndUsesTheBoosterSevenTenthsOfASecondLater) {
    startBoard();
    choose("1");
    clearRecords();
    touchBegan(boardPoint(2, 2));
    touchEnded(boardPoint(2, 2));
    EXPECT_FALSE(m_pView->isPlayerOperatingMode());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 2}}), highlighted());
    runFor(0.69);
    EXPECT_EQ(0, spent(kRemoveOne));
    EXPECT_TRUE(effectTimes("fx_38").empty());
    EXPECT_EQ(0, m_board.getCellInfo(2, 2)->m_item.m_nRemoveStatus);
    runFor(0.02);
    EXPECT_EQ(1, spent(kRemoveOne));
    EXPECT_GT(m_board.getCellInfo(2, 2)->m_item.m_nRemoveStatus, 0);
    ASSERT_EQ(1u, effectTimes("fx_38").size());
    EXPECT_NEAR(0.7, effectTimes("fx_38")[0], kSlack);
    EXPECT_EQ(0, m_pView->getPropMode());
    EXPECT_EQ(View::ROUND_ACTIVE, m_pView->getRoundStage());
    ASSERT_TRUE(runUntilInput());
    // The round played without counting a move, and the aim of tool 1
    // stays on its last frame.
    EXPECT_EQ(0, m_board.m_nStepsUsed);
    EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
    EXPECT_NE(nullptr, m_pView->getPropAimAni());
    EXPECT_EQ("", boardDisagreements());
}

// The bar's post is deferred one tick, so a tap on it in the tick of a
// release (two fingers) reaches the board while the use is pending.
TEST_F(BoosterTest, AChoiceArrivingWhileTheUseIsPendingChangesNothingAndInputComesBack) {
    for (const std::string& chosen : {std::string("-1"), std::string("1"), std::string("2")}) {
        SCOPED_TRACE("the bar posts " + chosen);
        startBoard();
        for (const int id : {kRemoveOne, kRemoveArea}) m_owned[id] = owned(id);
        choose("1");
        clearRecords();
        touchBegan(boardPoint(2, 2));
        touchEnded(boardPoint(2, 2));
        ASSERT_FALSE(m_pView->isPlayerOperatingMode());
        app->postNotify(View::s_szPropChose, chosen, false);
        runFor(0.3);
        EXPECT_EQ(kRemoveOne, m_pView->getPropMode());
        EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 2}}), highlighted());
        EXPECT_FALSE(m_pView->isPlayerOperatingMode());
        runFor(0.41);
        EXPECT_EQ(1, spent(kRemoveOne));
        EXPECT_EQ(0, spent(kRemoveArea));
        ASSERT_EQ(1u, effectTimes("fx_38").size());
        EXPECT_NEAR(0.7, effectTimes("fx_38")[0], kSlack);
        ASSERT_TRUE(runUntilInput());
        EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
        EXPECT_EQ(0, m_pView->getPropMode());
        EXPECT_EQ((std::vector<std::string>{"0"}), payloads(View::s_szPropSelectAni));
        EXPECT_EQ("", boardDisagreements());
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

// Whatever took the target away meanwhile, the end of the pending use
// gives input back.
TEST_F(BoosterTest, APendingUseWhoseTargetIsGoneSpendsNothingAndGivesInputBack) {
    startBoard();
    choose("1");
    touchBegan(boardPoint(2, 2));
    touchEnded(boardPoint(2, 2));
    ASSERT_FALSE(m_pView->isPlayerOperatingMode());
    m_board.getCellInfo(2, 2)->m_item.m_nType = ITEM_COLLECTABLE;
    runFor(1.0, kCoarse);
    EXPECT_EQ(0, spent(kRemoveOne));
    EXPECT_EQ(0, m_pView->getPropMode());
    EXPECT_TRUE(m_pView->isPlayerOperatingMode());
    EXPECT_TRUE(posts(View::s_szRoundEnd).empty());
}

TEST_F(BoosterTest, AChoiceWhileTheBoardIsLockedIsIgnored) {
    startBoard();
    m_pView->setGameOperatingMode(false);
    choose("2");
    EXPECT_EQ(0, m_pView->getPropMode());
    m_pView->setGameOperatingMode(true);
    choose("2");
    EXPECT_EQ(kRemoveArea, m_pView->getPropMode());
    EXPECT_EQ((std::vector<std::string>{"2"}), payloads(View::s_szPropSelectAni));
}

TEST_F(BoosterTest, ReleasingOnACellThePropCannotTakeSpendsNothing) {
    // A collectable (12) at (3, 2) never takes a booster.
    startBoard(R"(
        1 2 1 3  4
        2 1 4 5  6
        3 4 5 12 2
        4 5 6 2  4
        1 1 2 1  3
    )");
    ASSERT_FALSE(m_board.getCellInfo(3, 2)->canBeSelectedByProp());
    choose("1");
    touchBegan(boardPoint(3, 2));
    EXPECT_TRUE(highlighted().empty());
    touchEnded(boardPoint(3, 2));
    EXPECT_TRUE(m_pView->isPlayerOperatingMode());
    runFor(1.0, kCoarse);
    EXPECT_EQ(0, spent(kRemoveOne));
    EXPECT_EQ(0, m_pView->getPropMode());
    EXPECT_EQ(ITEM_COLLECTABLE, m_board.getCellInfo(3, 2)->m_item.m_nType);
    EXPECT_TRUE(posts(View::s_szRoundEnd).empty());
}

TEST_F(BoosterTest, AnAreaAimShorterThanTheDelayStillUsesTheBooster) {
    startBoard();
    choose("2");
    clearRecords();
    touchBegan(boardPoint(2, 2));
    touchEnded(boardPoint(2, 2));
    ASSERT_NE(nullptr, m_pView->getPropAimAni());
    // Four times as fast: the aim completes and leaves after 0.25 s.
    m_pView->getPropAimAni()->getAnimation()->setSpeedScale(4.0f);
    runFor(0.5);
    EXPECT_EQ(nullptr, m_pView->getPropAimAni());
    EXPECT_EQ(0, spent(kRemoveArea));
    runFor(0.21);
    EXPECT_EQ(1, spent(kRemoveArea));
    ASSERT_EQ(1u, effectTimes("fx_39").size());
    EXPECT_NEAR(0.7, effectTimes("fx_39")[0], kSlack);
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
    EXPECT_EQ("", boardDisagreements());
}

TEST_F(BoosterTest, AFreeSwapThatMakesNoRunKeepsThePiecesExchangedAndCountsNoMove) {
    startBoard();
    choose("4");
    clearRecords();
    // (0, 0) up: 1 and 4 change places and line up with nothing.
    swap(0, 0, DIR_UP);
    ASSERT_TRUE(runUntilInput());
    EXPECT_EQ(4, m_board.getCellInfo(0, 0)->m_item.m_nType);
    EXPECT_EQ(1, m_board.getCellInfo(0, 1)->m_item.m_nType);
    EXPECT_EQ(0, m_board.m_nStepsUsed);
    EXPECT_EQ(1, spent(kFreeSwap));
    EXPECT_EQ(1u, posts(View::s_szRoundEnd).size());
    EXPECT_EQ(0, m_pView->getPropMode());
    EXPECT_EQ("", boardDisagreements());
}

TEST_F(BoosterTest, AFreeSwapThatCannotHappenSpendsNothingAndEndsBoosterMode) {
    struct Case {
        const char* what;
        int x, y, dir;
    };
    const Case cases[] = {
        {"toward the board's edge", 0, 0, DIR_LEFT},
        {"toward a pinned piece", 2, 2, DIR_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startBoard(kPinnedBoard);
        choose("4");
        const int before = m_board.getCellInfo(c.x, c.y)->m_item.m_nType;
        swap(c.x, c.y, c.dir);
        runFor(1.0, kCoarse);
        EXPECT_EQ(0, spent(kFreeSwap));
        EXPECT_EQ(before, m_board.getCellInfo(c.x, c.y)->m_item.m_nType);
        EXPECT_EQ(0, m_pView->getPropMode());
        EXPECT_TRUE(m_pView->isPlayerOperatingMode());
        EXPECT_TRUE(posts(View::s_szRoundEnd).empty());
        EXPECT_EQ("", boardDisagreements());
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

TEST_F(BoosterTest, TouchingOffTheBoardCancelsTheChosenBooster) {
    startBoard();
    choose("1");
    touchBegan(offBoard());
    touchEnded(offBoard());
    EXPECT_EQ(0, m_pView->getPropMode());
    EXPECT_EQ((std::vector<std::string>{"1", "0"}), payloads(View::s_szPropSelectAni));
    EXPECT_EQ(0, spent(kRemoveOne));
}

}  // namespace
