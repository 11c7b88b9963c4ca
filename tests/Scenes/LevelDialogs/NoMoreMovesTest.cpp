// The out-of-moves offer over boards of sample levels: the countdown ring
// and label down to the closing at 10 s, Use, the two packs in gold and in
// silver, a purchase short of gold with and without a first purchase, the
// reset and pause notifications, the bubble of the first offer, the goal
// progress, one outcome per offer, a tool row without its prices, the back
// key and the landscape rule.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Vesk/Vesk_UI_Helper.h"
#include "UI/PopupFrame.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/ToolComponent.h"
#include "LevelDialogFixture.h"
#include "Scenes/LevelDialogs/NoMoreMoves.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_App.h"
#include "core/LayerColor.h"
#include "platform/UserDefault.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "ui/Layout.h"
#include "ui/TextBMFont.h"

namespace {

using orbis::test::RecordingView;

// Opens the out-of-moves offer over a sample board, moves the clock, taps its widgets and compares
// what reaches the notification bus with these three names, the outcomes an offer can post. The
// board, the tool stock, the balances and the price table are set before open(), because the offer
// is checked against them as soon as it is up. Times given to advanceTo count from the last
// open(). Tests that loop over rows clear the bus or take the old offer down, so that one row does
// not show up in the next.
const std::vector<std::string> kAnswers = {"notify_chessboard_play_ani_exit", "notify_chessboard_add_steps_5",
                                           "notify_chessboard_add_pet_energy"};

class NoMoreMovesTest : public LevelDialogTest {
protected:
    using LevelDialogTest::LevelDialogTest;

    // The offer stacked over the content with its entrance played.
    NoMoreMoves* open(const std::string& parameter = "0") {
        // The clock is read before the offer is stacked, so time that passes while it is being
        // stacked counts in sinceOpened().
        m_fOpenedAt = elapsed();
        NoMoreMoves* offer = stack<NoMoreMoves>(NoMoreMoves::kViewName, parameter);
        if (offer != nullptr) {
            // This reference keeps the offer's memory valid after it has left the tree, so tests
            // may still call inTree(offer) or isClosing() on the raw pointer. The next open()
            // replaces it and lets go of the earlier offer.
            m_alive = eng::RefPtr<NoMoreMoves>(offer);
        }
        return offer;
    }
    // Seconds since the offer was opened.
    double sinceOpened() const { return elapsed() - m_fOpenedAt; }
    // Turns a time on the offer's clock into the step still missing: with 2.5 s gone,
    // advanceTo(6.0) advances by 3.5 s. Targets have to grow after an open(), since an earlier one
    // would give a negative step.
    void advanceTo(double seconds) { advance(seconds - sinceOpened()); }
    std::string label(NoMoreMoves* offer) const { return offer->getCountdownLabel()->getString(); }
    // A tool table whose extra-moves tool has this kind-3 price list and
    // packs of one and two units.
    void useToolTable(const std::string& prices) {
        // The list goes into the price3 column of tool 3 and pairs with its packCount of 1|2:
        // "90|170" means 90 for one unit and 170 for two. A negative entry is a price in silver.
        writeFile("tool.txt",
                  "id,name,selfRecovery,price1,price2,price3,packCount,recoveryHours,unlockLevel,desc,icon,"
                  "discountPrice\n"
                  "1,tool_name_1,0,30|80|150,-3000|-7500|-14000,0,3|9|18,0,1,tool_desc_1,icon_prop_1,0\n"
                  "2,tool_name_2,1,40|100|180,40|100|180,0,3|9|18,24,1,tool_desc_2,icon_prop_2,20|50|90\n"
                  "3,tool_name_3,0,0,0," +
                      prices + ",1|2,0,1,tool_desc_3,icon_prop_3,0\n");
        // The table is loaded into the shared ToolComponent, so this has to run before the offer
        // that should show the prices is opened.
        ToolComponent::getInstance()->loadToolConfig("tool.txt");
    }

    // The value of elapsed() at the last open(). Posts on the bus carry times of the same clock,
    // so subtracting this from a post's time gives its place in the offer's life.
    double m_fOpenedAt = 0.0;
    eng::RefPtr<NoMoreMoves> m_alive;
};

// Follows one offer through its whole life without a tap: ten ticks of one second, the closing on
// the tenth, and the single give-up post once the exit has run.
TEST_F(NoMoreMovesTest, TheRingAndLabelCountDownAndTheTickThatShowsZeroEndsTheLevel) {
    ASSERT_NE(makeBoard(1), nullptr);
    NoMoreMoves* offer = open("0");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getViewType(), "NoMoreMoves");
    expectLayoutMatchesLookups("NoMovesLayer.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    // Dimmed at 130, the gold-only bar above.
    auto* dim = dynamic_cast<eng::LayerColor*>(offer->getChildren().at(0));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 130);
    ASSERT_NE(offer->getTopBar(), nullptr);
    EXPECT_EQ(offer->getTopBar()->getMode(), 3);
    ASSERT_NE(offer->getCountdownRing(), nullptr);
    ASSERT_NE(offer->getCountdownLabel(), nullptr);
    EXPECT_EQ(label(offer), "10");
    EXPECT_FLOAT_EQ(offer->getCountdownRing()->getPercentage(), 100.0f);
    EXPECT_TRUE(offer->getCountdownRing()->isReverseDirection());
    // Looks half a second after each tick, so a tick that falls a frame early or late does not
    // matter. At 3.5 s three ticks have run: the label reads 7 and the ring stands at 70 %.
    for (int second = 1; second <= 9; ++second) {
        advanceTo(second + 0.5);
        EXPECT_EQ(label(offer), std::to_string(10 - second)) << "after " << second << " s";
        EXPECT_FLOAT_EQ(offer->getCountdownRing()->getPercentage(), (10 - second) * 10.0f);
    }
    // At 9.5 s the label shows 1 and the level must not have been given up yet.
    EXPECT_TRUE(bus().postsOf("notify_chessboard_play_ani_exit").empty());
    advanceTo(10.1);
    EXPECT_EQ(label(offer), "0");
    EXPECT_TRUE(offer->isClosing());
    EXPECT_FALSE(offer->isCounting());
    advanceTo(11.0);
    const auto gaveUp = bus().postsOf("notify_chessboard_play_ani_exit");
    ASSERT_EQ(gaveUp.size(), 1u);
    // The payload is the number the offer was opened with, here "0".
    EXPECT_EQ(gaveUp[0].payload, "0");
    EXPECT_TRUE(gaveUp[0].immediate);
    // Ten ticks end at 10.0 s and the post follows about 0.4 s into the exit, which makes 10.4.
    // The tolerance leaves room for the length of a few frames.
    EXPECT_NEAR(gaveUp[0].time - m_fOpenedAt, 10.4, 0.06);
    EXPECT_FALSE(inTree(offer));
    EXPECT_EQ(postsNamed(kAnswers), std::vector<std::string>{"notify_chessboard_play_ani_exit 0"});
    expectFramesExist({"panel_djs1.png", "panel_djs2.png", "panel_djs3.png", "btn_close.png", "icon_prop_3.png"});
    expectArmaturesExist({{"mapui.bundle/common_money_fx_1.ExportJson", "common_money_fx_1"}});
    expectLanguageKeys("no_more_moves", {"title", "use_button", "tips_1"});
}

// The stock at opening decides which half of the panel is seen: the packs at 0 units, Use at 2.
// The labels are filled in either way, so the prices can be checked while the packs are hidden.
TEST_F(NoMoreMovesTest, WithoutAUnitThePacksShowWithTheirPricesAndWithOneUseShows) {
    struct Row {
        int held;
        bool packs, use;
    };
    ASSERT_NE(makeBoard(1), nullptr);
    for (const Row& row : {Row{0, true, false}, Row{2, false, true}}) {
        SCOPED_TRACE(row.held);
        setToolCount(NoMoreMoves::kToolId, row.held);
        NoMoreMoves* offer = open();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(isShown(offer, "BuyMove_1"), row.packs);
        EXPECT_EQ(isShown(offer, "BuyMove_2"), row.packs);
        EXPECT_EQ(isShown(offer, "UseMove"), row.use);
        // The sample table's kind-3 prices of tool 3.
        EXPECT_EQ(textOf(offer, "ValueLabel_1"), "90");
        EXPECT_EQ(textOf(offer, "ValueLabel_2"), "170");
        EXPECT_EQ(textOf(offer, "MoveNumLabel"), std::to_string(row.held));
        EXPECT_EQ(textOf(offer, "PlusLabel"), "+");
        EXPECT_EQ(textOf(offer, "TextLable"), "Out of moves!");
        // No button was tapped, so the offer is taken down by hand before the next row opens its
        // own.
        offer->removeFromParent();
    }
}

// Covers both answers to a tap on Use. Without a unit the offer stays open and keeps counting;
// with one it starts closing at once, but the unit and the post wait for the exit.
TEST_F(NoMoreMovesTest, UseSpendsTheUnitAfterTheExitAndPostsFiveMovesAndAUseWithoutAUnitDoesNothing) {
    ASSERT_NE(makeBoard(1), nullptr);
    setToolCount(NoMoreMoves::kToolId, 1);
    NoMoreMoves* offer = open();
    ASSERT_NE(offer, nullptr);
    advanceTo(0.5);
    // The unit went meanwhile: nothing happens and the countdown goes on.
    setToolCount(NoMoreMoves::kToolId, 0);
    ASSERT_TRUE(tapWidget(offer, "UseButton"));
    // 1.6 s is past the first tick, so a label of 9 shows that the refused tap did not stop the
    // countdown.
    advanceTo(1.6);
    EXPECT_FALSE(offer->isClosing());
    EXPECT_EQ(label(offer), "9");
    EXPECT_TRUE(postsNamed(kAnswers).empty());

    setToolCount(NoMoreMoves::kToolId, 1);
    ASSERT_TRUE(tapWidget(offer, "UseButton"));
    // The tap's time on the offer's clock, needed below to measure the delay from the tap to the
    // post instead of from the opening.
    const double tappedAt = sinceOpened();
    EXPECT_TRUE(offer->isClosing());
    EXPECT_FALSE(offer->isCounting());
    advance(0.3);
    EXPECT_EQ(toolCount(NoMoreMoves::kToolId), 1);  // spent in the exit's first action
    // The two looks at 0.3 s and 0.5 s after the tap enclose the moment at 0.4 s when the unit is
    // spent.
    advance(0.2);
    EXPECT_EQ(toolCount(NoMoreMoves::kToolId), 0);
    const auto moves = bus().postsOf("notify_chessboard_add_steps_5");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].payload, "");
    EXPECT_NEAR(moves[0].time - m_fOpenedAt - tappedAt, 0.4, 0.06);
    EXPECT_FALSE(inTree(offer));
    // Goes past the 10 s at which the countdown would have ended. Still having one post shows that
    // the stopped countdown gave no outcome of its own.
    advanceTo(12.0);
    EXPECT_EQ(postsNamed(kAnswers), std::vector<std::string>{"notify_chessboard_add_steps_5"});
}

// The sign of a price picks the currency and its absolute value is the amount. Pack 2 at -1700
// takes 5000 silver down to 3300 and leaves the gold at 1000; of its two units one is spent at
// once, so 1 stays in stock. Pack 2 also posts the pet energy, after the five moves.
TEST_F(NoMoreMovesTest, APackIsPaidInGoldOrSilverByItsPriceAndOneUnitIsSpent) {
    struct Row {
        const char* name;
        const char* prices;
        int pack;
        int goldAfter, silverAfter, stockAfter;
        std::vector<std::string> posts;
    };
    const std::vector<std::string> fiveMoves = {"notify_chessboard_add_steps_5"};
    const std::vector<std::string> withEnergy = {"notify_chessboard_add_steps_5", "notify_chessboard_add_pet_energy"};
    const Row rows[] = {
        {"pack 1 in gold", "90|170", 1, 910, 5000, 0, fiveMoves},
        {"pack 2 in gold", "90|170", 2, 830, 5000, 1, withEnergy},
        {"pack 1 in silver", "-900|-1700", 1, 1000, 4100, 0, fiveMoves},
        {"pack 2 in silver", "-900|-1700", 2, 1000, 3300, 1, withEnergy},
    };
    ASSERT_NE(makeBoard(1), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the posts of the row before would be counted again in postsNamed(kAnswers).
        bus().clear();
        useToolTable(row.prices);
        setToolCount(NoMoreMoves::kToolId, 0);
        setBalances(1000, 5000, 0, 0);
        NoMoreMoves* offer = open();
        ASSERT_NE(offer, nullptr);
        // The label shows the amount without its sign: "-900|-1700" gives 900 on pack 1 and 1700
        // on pack 2.
        EXPECT_EQ(textOf(offer, "ValueLabel_" + std::to_string(row.pack)),
                  row.pack == 1 ? (row.prices[0] == '-' ? "900" : "90") : (row.prices[0] == '-' ? "1700" : "170"));
        advanceTo(0.5);
        ASSERT_TRUE(tapWidget(offer, "BuyMoveButton_" + std::to_string(row.pack)));
        // A second tap after the guard: no second purchase.
        advance(0.25);
        // The result of this tap is not asserted, because a closing offer need not take it. The
        // balances and the stock below show whether it bought anything.
        tapWidget(offer, "BuyMoveButton_" + std::to_string(row.pack));
        // With the 0.25 s above this is 0.75 s after the first tap, well past the exit, so the
        // offer is out of the tree and its posts are on the bus.
        advance(0.5);
        EXPECT_EQ(ResComponent::getInstance()->getMoney(), row.goldAfter);
        EXPECT_EQ(ResComponent::getInstance()->getCoin(), row.silverAfter);
        EXPECT_EQ(toolCount(NoMoreMoves::kToolId), row.stockAfter);
        EXPECT_EQ(postsNamed(kAnswers), row.posts);
        EXPECT_FALSE(inTree(offer));
    }
}

// With 10 gold the first pack cannot be paid. The tap then opens another view in place of a
// purchase: GameView_FirstBuy while no first purchase has been made, GameView_Market with "1_0"
// afterwards. The offer stays below it, stopped but not closing.
TEST_F(NoMoreMovesTest, APurchaseShortOfGoldStopsTheCountdownAndOpensTheShortageRulesOffer) {
    struct Row {
        bool firstPurchaseMade;
        const char* view;
        const char* parameter;
    };
    ASSERT_NE(makeBoard(1), nullptr);
    for (const Row& row : {Row{false, "GameView_FirstBuy", ""}, Row{true, "GameView_Market", "1_0"}}) {
        SCOPED_TRACE(row.view);
        // The journal gathers created views over both rows, so it is emptied to let the check for
        // exactly one opened view hold in the second row too.
        RecordingView::clearJournal();
        setFirstPurchaseMade(row.firstPurchaseMade);
        setToolCount(NoMoreMoves::kToolId, 0);
        setBalances(10, 0, 0, 0);
        NoMoreMoves* offer = open();
        ASSERT_NE(offer, nullptr);
        // Two ticks have run at 2.5 s, which puts the label at 8 before the tap.
        advanceTo(2.5);
        ASSERT_EQ(label(offer), "8");
        ASSERT_TRUE(tapWidget(offer, "BuyMoveButton_1"));
        const auto opened = RecordingView::created(row.view);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].parameter, row.parameter);
        RecordingView* shop = RecordingView::findLive(row.view);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getParent(), offer->getParent());
        // The shop is a sibling of the offer, two steps higher in z-order, so it is drawn over it.
        EXPECT_EQ(shop->getLocalZOrder(), offer->getLocalZOrder() + 2);
        EXPECT_FALSE(offer->isCounting());
        // A countdown still running would have gone below 8 long before 6.0 s, so an unchanged
        // label proves the stop.
        advanceTo(6.0);
        EXPECT_EQ(label(offer), "8");
        EXPECT_FALSE(offer->isClosing());
        EXPECT_EQ(ResComponent::getInstance()->getMoney(), 10);
        // The shop closes: the countdown runs again from 10, shown at once.
        app()->postNotify("notify_no_more_moves_reset_time", "", true);
        EXPECT_EQ(label(offer), "10");
        EXPECT_TRUE(offer->isCounting());
        // The reset starts a full new second: one tick has run after 1.1 s and the label goes from
        // 10 to 9.
        advance(1.1);
        EXPECT_EQ(label(offer), "9");
        // The bar's gold button stops it; the label keeps its value.
        app()->postNotify("notify_no_more_moves_pause_time", "", true);
        advance(3.0);
        EXPECT_EQ(label(offer), "9");
        EXPECT_TRUE(postsNamed(kAnswers).empty());
        // Neither view has closed by itself in this test, so both are removed here and the next
        // row finds only its own.
        shop->removeFromParent();
        offer->removeFromParent();
    }
}

// The setting under kBubbleSetting remembers that the bubble has been shown. The first offer
// stores false there, and the second reads it and keeps the bubble hidden.
TEST_F(NoMoreMovesTest, TheBubbleShowsOnTheFirstOfferOnly) {
    ASSERT_NE(makeBoard(1), nullptr);
    NoMoreMoves* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(isShown(first, "BubbleBg"));
    eng::ui::Widget* bubble = widget(first, "BubbleBg");
    ASSERT_NE(bubble, nullptr);
    // The height is read before the clock moves on, since the bubble starts moving from here.
    // Three moves take it 7.5 points down in 0.75 s, 2.5 points a move on average, and three more
    // bring it back.
    const float restY = bubble->getPositionY();
    advance(0.75);  // three moves down
    EXPECT_NEAR(bubble->getPositionY(), restY - 7.5f, 0.5f);
    advance(0.75);  // and up again
    EXPECT_NEAR(bubble->getPositionY(), restY, 0.5f);
    // The default passed is true, so reading false proves that the value was stored and is not
    // just missing.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey(NoMoreMoves::kBubbleSetting, true));
    first->removeFromParent();
    NoMoreMoves* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(isShown(second, "BubbleBg"));
}

// A score goal shows current over target in ScoreNumLabel. Otherwise GoodsLayer shows collected
// over needed for the first item goal: 7 collected of 20 reads "7/20". With the item list emptied,
// GoodsLayer still shows, without an added icon.
TEST_F(NoMoreMovesTest, TheProgressShowsTheScoreOrTheFirstItemGoal) {
    struct Row {
        const char* name;
        int level;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*prepare)(GameModel_Chessboard&);
        bool score;
        const char* text;
        bool icon;
    };
    const Row rows[] = {
        {"a score goal", 3,
         [](GameModel_Chessboard& board) {
             board.m_goalInfo.m_nTargetScore = 3000;
             board.m_goalInfo.m_nCurScore = 1500;
         },
         true, "1500/3000", false},
        {"item goals", 17, [](GameModel_Chessboard& board) { board.m_goalInfo.m_vItemGoals[0].m_nCollected = 7; },
         false, "7/20", true},
        {"an empty item list", 17, [](GameModel_Chessboard& board) { board.m_goalInfo.m_vItemGoals.clear(); }, false,
         "10/10", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameModel_Chessboard* board = makeBoard(row.level);
        ASSERT_NE(board, nullptr);
        // The goals have to be in place before open(), as the texts are compared right after it
        // with no time advanced.
        row.prepare(*board);
        NoMoreMoves* offer = open();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(isShown(offer, "ScoreNumLabel"), row.score);
        EXPECT_EQ(isShown(offer, "GoodsLayer"), !row.score);
        EXPECT_FALSE(isShown(offer, "GoodsIcon"));
        auto* count = dynamic_cast<eng::ui::TextBMFont*>(widget(offer, row.score ? "ScoreNumLabel" : "GoodsNumLabel"));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), row.text);
        eng::ui::Widget* goods = widget(offer, "GoodsLayer");
        ASSERT_NE(goods, nullptr);
        eng::ui::Widget* icon = widget(offer, "GoodsIcon");
        // The first goal's icon beside the hidden placeholder, 5 points left.
        size_t icons = 0;
        for (eng::Node* child : goods->getChildren()) {
            // A child that is neither the placeholder nor the count label is taken as an icon the
            // offer added. The placeholder stays hidden in all three rows and only lends its
            // position.
            if (child != icon && child != widget(offer, "GoodsNumLabel")) {
                ++icons;
                EXPECT_EQ(child->getPosition(), eng::Vec2(icon->getPositionX() - 5.0f, icon->getPositionY()));
            }
        }
        EXPECT_EQ(icons, row.icon ? 1u : 0u);
        offer->removeFromParent();
    }
}

TEST_F(NoMoreMovesTest, OnceAnExitStartsNoSecondOutcomeFollows) {
    ASSERT_NE(makeBoard(1), nullptr);
    // Two units are held so that a second spending would show: one use leaves 1, two would leave
    // 0.
    setToolCount(NoMoreMoves::kToolId, 2);
    NoMoreMoves* offer = open();
    ASSERT_NE(offer, nullptr);
    // Use just before the tick that shows 0: that tick, Close, the back key
    // and the reset notification during the exit change nothing.
    advanceTo(9.8);
    ASSERT_TRUE(tapWidget(offer, "UseButton"));
    // Moves from 9.8 s to 10.05 s, over the tick at 10.0 s but before the exit ends near 10.2 s.
    // The three triggers below therefore arrive while the offer is still closing.
    advance(0.25);
    tapWidget(offer, "CloseButton");
    pressBack();
    app()->postNotify("notify_no_more_moves_reset_time", "", true);
    advanceTo(12.0);
    EXPECT_EQ(postsNamed(kAnswers), std::vector<std::string>{"notify_chessboard_add_steps_5"});
    EXPECT_EQ(toolCount(NoMoreMoves::kToolId), 1);
    EXPECT_FALSE(inTree(offer));
}

// Neither list gives a usable price for both packs. The offer then hides both, even though no unit
// is held, logs one line about it, and can still be left through Close.
TEST_F(NoMoreMovesTest, ToolRowWithoutBothPricesHidesThePacksAndKeepsUseAndClose) {
    ASSERT_NE(makeBoard(1), nullptr);
    for (const char* prices : {"90", "0"}) {
        SCOPED_TRACE(prices);
        bus().clear();
        useToolTable(prices);
        setToolCount(NoMoreMoves::kToolId, 0);
        // The log is emptied just before opening, so that exactly one line is expected from this
        // offer and none is left from the row before.
        log().clear();
        NoMoreMoves* offer = open();
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->offersPacks());
        EXPECT_FALSE(isShown(offer, "BuyMove_1"));
        EXPECT_FALSE(isShown(offer, "BuyMove_2"));
        EXPECT_THAT(logLines("the packs are not offered"), testing::SizeIs(1));
        advanceTo(0.5);
        ASSERT_TRUE(tapWidget(offer, "CloseButton"));
        advance(0.5);
        EXPECT_EQ(postsNamed(kAnswers), std::vector<std::string>{"notify_chessboard_play_ani_exit 0"});
    }
}

// The back key posts the opening parameter as a number, so "" gives 0 and " 12x" gives 12. While a
// guide is running the key does nothing: no post, and the offer stays in the tree.
TEST_F(NoMoreMovesTest, TheBackKeyGivesUpLikeCloseExceptDuringAGuide) {
    struct Row {
        const char* parameter;
        bool guide;
        std::vector<std::string> posts;
    };
    const Row rows[] = {
        {"", false, {"notify_chessboard_play_ani_exit 0"}},
        {" 12x", false, {"notify_chessboard_play_ani_exit 12"}},
        {"-3", false, {"notify_chessboard_play_ani_exit -3"}},
        {"12", true, {}},
    };
    ASSERT_NE(makeBoard(1), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parameter);
        bus().clear();
        GameData::getInstance()->m_bGuideRunning = row.guide;
        NoMoreMoves* offer = open(row.parameter);
        ASSERT_NE(offer, nullptr);
        advanceTo(0.5);
        pressBack();
        advance(0.5);
        // The flag lives in the shared GameData, so it is cleared as soon as the key has been
        // handled and does not reach later rows or tests.
        GameData::getInstance()->m_bGuideRunning = false;
        EXPECT_EQ(postsNamed(kAnswers), row.posts);
        EXPECT_EQ(inTree(offer), row.guide);
        // Only the guided row leaves its offer open; it has to go before another one is opened.
        if (inTree(offer)) {
            offer->removeFromParent();
        }
    }
}

TEST_F(NoMoreMovesTest, InPortraitThePanelKeepsScaleOne) {
    ASSERT_NE(makeBoard(1), nullptr);
    NoMoreMoves* offer = open();
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    const eng::Size size = offer->getContentSize();
    EXPECT_LT(size.width, size.height);
    EXPECT_FLOAT_EQ(offer->getContentPanel()->getScale(), 1.0f);
    EXPECT_EQ(offer->getContentPanel()->getPosition(), eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    screenshot("NoMoreMoves_portrait");
}

class NoMoreMovesLandscapeTest : public NoMoreMovesTest {
protected:
    // A wide screen makes the content wider than tall, which is the condition for the landscape
    // rule.
    NoMoreMovesLandscapeTest() : NoMoreMovesTest(1280, 720) {}
};

TEST_F(NoMoreMovesLandscapeTest, ATallPanelFillsEightyPerCentOfTheHeight40PointsLower) {
    ASSERT_NE(makeBoard(1), nullptr);
    NoMoreMoves* offer = open();
    ASSERT_NE(offer, nullptr);
    advance(0.5);
    const eng::Size size = offer->getContentSize();
    ASSERT_GT(size.width, size.height);
    eng::ui::Layout* panel = offer->getContentPanel();
    // The rule acts only on a panel taller than 80 % of the height; without this precondition the
    // checks below would prove nothing about the scaling.
    ASSERT_GT(panel->getContentSize().height / size.height, 0.8f);
    // The visible area holds no 80 % under the gold bar: the panel, no
    // larger than the rule makes it, keeps below the bar's bottom edge.
    const eng::Rect bar = Vesk_UI_Helper::getNodeToWorldBox(offer->getTopBar());
    const eng::Rect drawn = PopupFrame::drawnWorldBox(panel);
    EXPECT_LE(panel->getContentSize().height * panel->getScale(), size.height * 0.8f + 0.01f);
    EXPECT_LE(drawn.getMaxY(), bar.getMinY() + 0.01f);
    EXPECT_GE(drawn.getMinY(), Vesk_UI_Helper::getNodeToWorldBox(offer).getMinY() - 0.01f);
    EXPECT_FLOAT_EQ(panel->getPositionX(), size.width / 2.0f);
    screenshot("NoMoreMoves_landscape");
    // The rule itself on a wide screen with room for it below the bar: a
    // tall panel fills 80 % of the height, 40 below the middle.
    const eng::Size roomy = size * 3.0f;
    // The panel is made as tall as the whole area, so filling 80 % of the height means a scale of
    // 0.8.
    panel->setContentSize(eng::Size(560.0f, roomy.height));
    // The first layout left the panel scaled down. Starting from 1 makes sure that the result
    // comes from the changeSize call below.
    panel->setScale(1.0f);
    offer->changeSize(roomy.width, roomy.height, true, 1.0f);
    EXPECT_NEAR(panel->getContentSize().height * panel->getScale(), roomy.height * 0.8f, 0.01f);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(roomy.width / 2.0f, roomy.height / 2.0f - 40.0f));
    // A short panel keeps its scale.
    panel->setContentSize(eng::Size(560.0f, roomy.height * 0.5f));
    // Half the height lies under the 80 % limit, so a panel put back to 1 has to come out of
    // changeSize still at 1.
    panel->setScale(1.0f);
    offer->changeSize(roomy.width, roomy.height, true, 1.0f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
}

}  // namespace
