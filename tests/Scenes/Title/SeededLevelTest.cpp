// A seeded level deals and refills the same whatever the screens did before
// it: the game started as a device starts it, every random stream seeded,
// the title run to its menu, then level 8 opened and its first swap played;
// once straight, once after the title's loading tips ran for a minute (the
// host lookup answered late), and once with the jewel shine running on the
// board before the swap. The screens drew their own numbers in between;
// the board's first deal and its first refill are the same each time.

#include <gtest/gtest.h>

#include <string>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "RoundDriver.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "TitleStartFixture.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "Vesk/Vesk_Rand48.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "core/Director.h"
#include "support/BoardDrag.h"

namespace {

constexpr int kSeed = 9;
// A level no tutorial guide runs on.
const char* const kLevel = "8";
// The stand-in's host as the Java side's lookup gives it.
const char* const kHostFound =
    R"({"func":"getIpByHostname","info":{"code":0,"hostname":"127.0.0.1","ip":"127.0.0.1"}})";

// The level's board as dealt and after its first swap, and the screens'
// stream when the level opened and when the swap was made.
struct FirstRound {
    std::string dealt;
    std::string refilled;
    uint32_t screensAtOpening = 0;
    uint32_t screensAtSwap = 0;
};

class SeededLevelTest : public TitleStartFixture {
protected:
    // Every stream seeded at each start, as the desktop host's --seed does.
    void beforeLaunch() override {
        TitleStartFixture::beforeLaunch();
        Vesk_Helper::rndSeed(kSeed);
        Vesk_Rand48::seed(kSeed);
        Vesk_DefaultEngine::seed(kSeed);
        Vesk_RandomStream::screens().seed(kSeed);
        Vesk_RandomStream::gameState().seed(kSeed);
        Vesk_Rand48Stream::gameState().seed(kSeed);
        Vesk_PlatformRand::seed(kSeed);
    }

    static std::string boardText(const GameModel_Chessboard& model) {
        std::string text;
        for (const GameModel_ChessCell& cell : model.m_vCells) {
            text += std::to_string(cell.m_item.m_nType) + ":" + std::to_string(cell.m_item.m_nSpecial) + " ";
        }
        return text;
    }

    // From the title's menu: the level opened, `idleSeconds` on its board,
    // then one swap played out.
    FirstRound playTheFirstRound(double idleSeconds) {
        FirstRound seen;
        EXPECT_TRUE(runUntilMenu()) << "the title's menu";
        seen.screensAtOpening = Vesk_RandomStream::screens().state();
        app()->jumpView("GameView_Play", kLevel, 0.0f);
        GameView_Play* play = nullptr;
        const bool swaps = runUntil([&play] {
            play = dynamic_cast<GameView_Play*>(Vesk_Mgr_DynamicView::getViewWithViewType("GameView_Play"));
            return play != nullptr && play->getChessboard() != nullptr &&
                   play->getChessboard()->isPlayerOperatingMode();
        });
        EXPECT_TRUE(swaps) << "the board taking swaps";
        if (!swaps) {
            return seen;
        }
        GameModel_Chessboard* model = play->getChessboardModel();
        GameWidget_Chessboard* board = play->getChessboard();
        seen.dealt = boardText(*model);
        advance(idleSeconds);
        seen.screensAtSwap = Vesk_RandomStream::screens().state();
        RoundDriver chooser(*model, kSeed);
        int x = 0;
        int y = 0;
        int dir = 0;
        EXPECT_TRUE(chooser.chooseSwap(x, y, dir));
        orbis::test::dragSwap(director()->getInputInjector(), board, x, y, dir);
        frames(5);
        EXPECT_TRUE(runUntil([board] { return board->isPlayerOperatingMode(); })) << "the swap played out";
        seen.refilled = boardText(*model);
        return seen;
    }
};

TEST_F(SeededLevelTest, TheFirstDealAndRefillDoNotDependOnWhatTheScreensDrewBefore) {
    const FirstRound straight = playTheFirstRound(0.0);
    ASSERT_FALSE(straight.dealt.empty());

    // The host lookup answered a minute late: the loading title shows its
    // tips meanwhile, one every 5 s, each drawn among the language's tips.
    answerHostLookupWith(kHostFound, 3600);
    restartGame();
    EXPECT_TRUE(runUntil([this] { return title() != nullptr; }));
    advance(60.0);
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(title()->isLoading()) << "still loading after the minute";
    const FirstRound afterTips = playTheFirstRound(0.0);

    // The board left alone for 20 s before the swap: the jewels shine every
    // 2 s, at cells and delays drawn at random.
    answerHostLookupWith("");
    restartGame();
    const FirstRound afterShine = playTheFirstRound(20.0);

    EXPECT_NE(afterTips.screensAtOpening, straight.screensAtOpening) << "the tips drew texts";
    EXPECT_NE(afterShine.screensAtSwap, afterShine.screensAtOpening) << "the shine drew its cells";
    EXPECT_EQ(afterTips.dealt, straight.dealt);
    EXPECT_EQ(afterShine.dealt, straight.dealt);
    EXPECT_NE(straight.refilled, straight.dealt) << "the swap changed the board";
    EXPECT_EQ(afterTips.refilled, straight.refilled);
    EXPECT_EQ(afterShine.refilled, straight.refilled);
}

}  // namespace
