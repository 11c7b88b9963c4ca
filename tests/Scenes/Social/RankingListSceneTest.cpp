// The ladder screen on a running game with the real ladder state: the
// numbers and the play price, the countdown, the table's rows, the rank
// reward settled on opening, Play (free, paid, refused, confirmed and
// failed), the pet choice, the back key and what the screen leaves behind.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/PetData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "LadderScreenTest.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Scenes/Shop/GameView_FirstBuy.h"
#include "Scenes/Shop/GameView_Market.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderNode.h"
#include "Scenes/Social/RankingListScene.h"
#include "UI/AlertPanel.h"
#include "Vesk/Vesk_App.h"
#include "Platform/SocialUserData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_NetImage.h"
#include "core/Director.h"
#include "object/RefPtr.h"
#include "platform/FileUtils.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

using orbis::test::RecordingView;

// Drives the ladder screen with taps, keys, notifications and time steps, then checks the labels,
// balances, child views and backend calls that follow. A test that needs another day or backend
// answer than the fixture's sets it with dayOf() or reply() before open(), because the screen
// reads the ladder state while it opens. The backend answers inside the send call, but jumps and
// alerts are looked for only after advance() has let time pass. Layers opened by the screen are
// told apart by their parent, home() or the screen itself, and by a z-order relative to this one.
constexpr int kScreenZ = 2;

// Gives the tests a known day, known balances and a way to open the screen. The expected numbers
// below build on these values, so changing them here changes the rewards, charges and ranks that
// the tests work out.
class RankingListSceneTest : public orbis::test::LadderScreenTest {
protected:
    // The base set-up reloads the ladder state from the test's own rank table and installs the
    // scripted backend, so the day's opponents are given only after it.
    void SetUp() override {
        LadderScreenTest::SetUp();
        // Opponents 900, 700, 500, 300 and 100; the player's 600 is third.
        dayOf({900, 700, 500, 300, 100}, 600);
        // The first number is the gold and the last two are the two macaron balances. Rewards are
        // checked as sums on top of 10 and 20, charges as differences from 50.
        setBalances(50, 0, 10, 20);
    }
    // The screen as the map opens it: added at z-order 2, the close
    // callback set, the view refreshed.
    RankingListScene* open() {
        RankingListScene* screen = RankingListScene::createMe("");
        // A fatal assertion needs a function returning void, so a failed creation is recorded here
        // and passed on as null. Callers assert on the result before they use it.
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) {
            return nullptr;
        }
        home()->addChild(screen, kScreenZ);
        // The callback only counts, which lets a test tell a screen closed once from one closed
        // twice or not at all.
        screen->m_callback = [this](eng::Ref*) { ++m_nClosed; };
        screen->updateJJCView();
        // This half second also counts towards the countdown, so the first tick comes about half a
        // second after open() returns.
        advance(0.5);
        return screen;
    }
    // Gives null both for a missing cell and for a cell of another type. The index starts at zero,
    // so index 2 is the row of rank 3.
    LadderNode* row(RankingListScene* screen, int index) {
        return dynamic_cast<LadderNode*>(screen->getTable()->cellAtIndex(index));
    }
    // A missing image gives an empty name, so the comparison fails with a readable message instead
    // of a crash.
    static std::string frameOf(eng::ui::ImageView* image) { return image != nullptr ? image->getTextureName() : ""; }

    // Starts at zero for each test, because the framework builds a new fixture object for each
    // one.
    int m_nClosed = 0;
};

// With no plays left the price starts at 2 and doubles for each further play: a count of 0 costs
// 2, -1 costs 4 and -2 costs 8. The count therefore goes below zero, and the label in brackets is
// shown only while it is positive.
TEST_F(RankingListSceneTest, ThePlaysLeftShowTheirCountOrTheGoldPriceOfTheNextPlay) {
    const struct {
        int plays;
        bool countShown;
        const char* count;
        bool priceShown;
        const char* price;
    } cases[] = {
        {3, true, "(3)", false, ""}, {1, true, "(1)", false, ""}, {0, false, "", true, "2"},
        {-1, false, "", true, "4"},  {-2, false, "", true, "8"},
    };
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("plays " + std::to_string(c.plays));
        // The count is set directly on the component and the same screen is refreshed, so the
        // cases also cover switching from the count to the price on an open screen.
        ladder()->m_nLadderNum = c.plays;
        screen->updateJJCView();
        EXPECT_EQ(isShown(screen, "PlayNumLabel"), c.countShown);
        if (c.countShown) {
            // The text is compared only where the label should be visible; what a hidden label
            // holds is left open.
            EXPECT_EQ(textOf(screen, "PlayNumLabel"), c.count);
        }
        EXPECT_EQ(isShown(screen, "GoldIcon"), c.priceShown);
        EXPECT_EQ(isShown(screen, "PlayGameValueLabel"), c.priceShown);
        if (c.priceShown) {
            auto* price = dynamic_cast<eng::ui::TextBMFont*>(widget(screen, "PlayGameValueLabel"));
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(price->getString(), c.price);
        }
    }
    EXPECT_EQ(textOf(screen, "ScoreNumLabel"), "600");
    EXPECT_EQ(textOf(screen, "MacaronsNumLabel_1"), "10");
    EXPECT_EQ(textOf(screen, "MacaronsNumLabel_2"), "20");
    EXPECT_EQ(textOf(screen, "GoldNumLabel"), "50");
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours are not wrapped into days and may
// outgrow two digits, as 360000 seconds give 100 hours.
TEST_F(RankingListSceneTest, TheMomentIsHoursMinutesAndSecondsOfTwoDigitsEach) {
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02:05"}, {0, "00:00:00"}, {59, "00:00:59"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(RankingListScene::getMoment(seconds), text) << seconds;
    }
}

// The opening takes 0.5 s, so the times here add up from there: at 1.1 s one tick has passed (3724
// left), and at 2.2 s two have (3723 left).
TEST_F(RankingListSceneTest, TheCountdownTicksEverySecondAndARefreshKeepsItRunning) {
    dayOf({900, 700, 500, 300, 100}, 600, 3, 3725);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isCountdownRunning());
    advance(0.6);
    EXPECT_EQ(textOf(screen, "TimeLabel"), "01:02:04");
    // A refresh half-way through a second does not restart the tick.
    advance(0.5);
    // The refresh falls at 1.6 s. If it restarted the one-second tick, the next would come at 2.6
    // s and the label would still read 01:02:04 at the check.
    screen->updateJJCView();
    advance(0.6);
    EXPECT_EQ(textOf(screen, "TimeLabel"), "01:02:03");
}

TEST_F(RankingListSceneTest, NoTimeLeftShowsZeroAndSchedulesNoTick) {
    // Seconds below none from the backend are none.
    for (const int lastTime : {INT_MIN, -1}) {
        dayOf({900, 700, 500, 300, 100}, 600, 3, lastTime);
        EXPECT_EQ(game()->getJJCTime(), 0) << lastTime;
        RankingListScene* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(textOf(screen, "TimeLabel"), "00:00:00") << lastTime;
        EXPECT_FALSE(screen->isCountdownRunning());
        // Each pass opens its own screen, so the old one is taken down and a frame is run before
        // the next day is set.
        screen->removeFromParent();
        frames(1);
    }
    dayOf({900, 700, 500, 300, 100}, 600, 3, 0);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(textOf(screen, "TimeLabel"), "00:00:00");
    EXPECT_FALSE(screen->isCountdownRunning());
    // The last second runs out: the tick stops at zero.
    dayOf({900, 700, 500, 300, 100}, 600, 3, 2);
    // The countdown had not been running, so this refresh has to start it for the 2 seconds now
    // left. The 3.5 s that follow outlast them, which shows that the time stops at zero and does
    // not go negative.
    screen->updateJJCView();
    advance(3.5);
    EXPECT_EQ(textOf(screen, "TimeLabel"), "00:00:00");
    EXPECT_FALSE(screen->isCountdownRunning());
}

TEST_F(RankingListSceneTest, EachRowShowsItsRankTheRankingEntryAndTheRewards) {
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getRowCount(), 5);
    ASSERT_EQ(game()->getRank(), 3);
    // A null crown means that the icon is hidden, a null background that the image is fully
    // transparent and its frame is not compared, and a null name that the name comes from the
    // ranking. The multiplication sign is a string literal of its own because a hex escape would
    // otherwise take the digit after it as part of itself.
    const struct {
        const char* rank;
        const char* crown;
        const char* bg;
        int bgOpacity;
        const char* name;
        const char* score;
        const char* award1;
        const char* award2;
        bool wheel;
    } rows[] = {
        {"1.", "panel_arena_icon_02.png", "panel_arena_ui_03.png", 255, nullptr, "900", "0",
         "\xc3\x97"
         "0",
         true},
        {"2.", "panel_arena_icon_04.png", nullptr, 0, nullptr, "700", "0",
         "\xc3\x97"
         "0",
         true},
        {"3.", "panel_arena_icon_03.png", "panel_arena_ui_04.png", 255, "Me", "600", "12",
         "\xc3\x97"
         "3",
         false},
        {"4.", nullptr, nullptr, 0, nullptr, "500", "5",
         "\xc3\x97"
         "2",
         false},
        {"5.", nullptr, "panel_arena_ui_03.png", 255, nullptr, "300", "4",
         "\xc3\x97"
         "1",
         false},
    };
    // The backend reply built by dayOf() carries only scores, so the opponents' names have no
    // fixed expected text and are read from the same ranking that the rows show.
    const std::vector<RankData*> ranking = game()->getLadderRankData();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        LadderNode* node = row(screen, i);
        ASSERT_NE(node, nullptr);
        const auto& want = rows[i];
        EXPECT_EQ(textOf(node, "RankingLabel"), want.rank);
        EXPECT_EQ(isShown(node, "CrownIcon"), want.crown != nullptr);
        if (want.crown != nullptr) {
            EXPECT_EQ(frameOf(node->getCrownIcon()), want.crown);
        }
        EXPECT_EQ(node->getBg()->getOpacity(), want.bgOpacity);
        if (want.bg != nullptr) {
            EXPECT_EQ(frameOf(node->getBg()), want.bg);
        }
        EXPECT_EQ(textOf(node, "NameLabel"), want.name != nullptr ? want.name : ranking[i]->m_sName);
        EXPECT_EQ(textOf(node, "TargetScoreLabel"), want.score);
        EXPECT_EQ(textOf(node, "AwardNumLabel_1"), want.award1);
        EXPECT_EQ(textOf(node, "AwardNumLabel_2"), want.award2);
        EXPECT_EQ(isShown(node, "TurntableIcon"), want.wheel);
        // The score of 600 falls between 700 and 500, which makes index 2 the player's own row.
        EXPECT_EQ(node->getState().isSelf, i == 2);
        EXPECT_EQ(node->getState().rank, i + 1);
    }
    // The sixth entry of the ranking (100) is beyond the configured ranks.
    EXPECT_EQ(ranking.size(), 6u);
    // The table has to report the configured number of ranks, not the six entries, to the view
    // that asks for its cells.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 5);
}

// The number of rows comes from the rank table, not from the ranking. Rows without an entry keep
// their rank and rewards but must have an empty name and score and a hidden head.
TEST_F(RankingListSceneTest, ARankingShorterThanTheRanksLeavesTheLastRowsWithoutAnEntry) {
    // One opponent above the player, who has no lower one: no own row.
    dayOf({900}, 100);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getRowCount(), 5);
    EXPECT_EQ(game()->getRank(), 0);
    EXPECT_EQ(textOf(row(screen, 0), "TargetScoreLabel"), "900");
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        LadderNode* node = row(screen, i);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(textOf(node, "RankingLabel"), std::to_string(i + 1) + ".");
        EXPECT_EQ(textOf(node, "NameLabel"), "");
        EXPECT_EQ(textOf(node, "TargetScoreLabel"), "");
        EXPECT_FALSE(node->getHeadSprite()->isVisible());
        EXPECT_FALSE(node->getState().isSelf);
    }
    // Rank 3 has no entry here, yet its configured reward of 12 is still shown.
    EXPECT_EQ(textOf(row(screen, 2), "AwardNumLabel_1"), "12");
}

TEST_F(RankingListSceneTest, ARankWithoutConfigurationShowsNoRewardAndNoWheel) {
    // The row index starts at zero, so 7 stands for rank 8. The state is worked out without a
    // screen, from the ladder state alone, and a rank beyond both the table and the ranking gives
    // zeros and false flags.
    const LadderNodeState state = RankingListScene::rowState(7);  // rank 8 is not configured
    EXPECT_EQ(state.rank, 8);
    EXPECT_EQ(state.macaron1, 0);
    EXPECT_EQ(state.macaron2, 0);
    EXPECT_FALSE(state.hasWheel);
    EXPECT_FALSE(state.hasEntry);
    LadderNode* node = LadderNode::create();
    ASSERT_NE(node, nullptr);
    // The node is never added to a parent, so this reference keeps it alive for the rest of the
    // test.
    eng::RefPtr<LadderNode> keep(node);
    node->updateNodeState(7, state);
    EXPECT_EQ(textOf(node, "AwardNumLabel_2"),
              "\xc3\x97"
              "0");
    EXPECT_FALSE(isShown(node, "TurntableIcon"));
}

TEST_F(RankingListSceneTest, TheOwnRowShowsTheSocialPictureWhenLoggedInAndTheOwnHeadOtherwise) {
    game()->m_nHeadIcon = 4;
    // Pictures are compared by texture: sprites made from the same file share one cached texture,
    // so equal pointers mean the same picture.
    eng::RefPtr<eng::Sprite> ownHead(eng::Sprite::create("ic_map_photo_04.png"));
    ASSERT_NE(ownHead, nullptr);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(row(screen, 2)->getHeadSprite()->getTexture(), ownHead->getTexture());

    // Logged in, with the player's picture already in the picture cache.
    FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
    // Only the login check is replaced; the other functions of the platform stay as the fixture
    // set them.
    platform.isAuthorized = [] { return true; };
    FBComponent::setSocialPlatform(std::move(platform));
    const SocialUserData me("fb-me", "Ann", "https://pictures.example/ann.jpg");
    FBComponent::getInstance()->FBLoginToServer(&me);
    ASSERT_TRUE(game()->isFBLogined());
    ASSERT_EQ(game()->getFBId(), "fb-me");
    const std::string cached = Vesk_Mgr_NetImage::cachePath("fb-me.jpg");
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path());
    // The picture is put where the cache expects it, under the player's id, so the row can show it
    // without a download. A head other than number 4 is copied so that its texture cannot be
    // mistaken for the player's own head.
    std::filesystem::copy_file(eng::FileUtils::getInstance()->fullPathForFilename("ic_map_photo_09.png"), cached,
                               std::filesystem::copy_options::overwrite_existing);
    screen->updateJJCView();
    // The row is looked up again after the refresh instead of relying on a cell fetched before it.
    eng::Texture2D* social = row(screen, 2)->getHeadSprite()->getTexture();
    ASSERT_NE(social, nullptr);
    EXPECT_NE(social, ownHead->getTexture());
    // Other rows keep their opponents' pictures.
    EXPECT_NE(row(screen, 0)->getHeadSprite()->getTexture(), social);
}

// Only the icon changes between fills, on a single node, so a difference in the picture comes from
// the icon alone.
TEST_F(RankingListSceneTest, AHeadNumberShowsItsPictureAndZeroOrTextDrawsARandomOne) {
    LadderNode* node = LadderNode::create();
    ASSERT_NE(node, nullptr);
    eng::RefPtr<LadderNode> keep(node);
    LadderNodeState state = RankingListScene::rowState(0);
    const auto pictureAfterFill = [&](const std::string& icon) {
        state.icon = icon;
        node->updateNodeState(0, state);
        return node->getHeadSprite()->getTexture();
    };
    eng::Sprite* seven = eng::Sprite::create("ic_map_photo_07.png");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(pictureAfterFill("7"), seven->getTexture());
    // The second fill with the same number shows that a numbered head does not change when the row
    // is filled again.
    EXPECT_EQ(pictureAfterFill("7"), seven->getTexture());
    for (const char* icon : {"0", "x"}) {
        SCOPED_TRACE(icon);
        std::set<eng::Texture2D*> pictures;
        // Thirty fills make a chance failure negligible: even with just two equally likely
        // pictures, all thirty would match only about once in 2 to the power of 29 runs.
        for (int fill = 0; fill < 30; ++fill) {
            eng::Texture2D* picture = pictureAfterFill(icon);
            ASSERT_NE(picture, nullptr);
            pictures.insert(picture);
        }
        EXPECT_GT(pictures.size(), 1u) << "a random picture on each fill";
    }
}

// The player is third, so the reward is the fixed 12 and 3 of rank 3, paid while the screen opens.
// getPendingReward() gives 0 for a reward settled without free spins and -1 when there was nothing
// to settle.
TEST_F(RankingListSceneTest, OpeningWithAFixedRewardPendingPaysItOnceAndOpensNoWheel) {
    pendingReward(true, 0);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getPendingReward(), 0);
    EXPECT_EQ(game()->getMacaron1(), 10 + 12);
    EXPECT_EQ(game()->getMacaron2(), 20 + 3);
    EXPECT_TRUE(childrenOf<AwardLayer>(home()).empty());
    // A second opening finds nothing to claim.
    screen->removeFromParent();
    RankingListScene* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPendingReward(), -1);
    // The balance is still 10 + 12 = 22; a second payment would have made it 34.
    EXPECT_EQ(game()->getMacaron1(), 22);
}

TEST_F(RankingListSceneTest, AFreeSpinWaitingOpensTheWheelAboveTheScreen) {
    dayOf({900, 700, 500, 300, 100}, 1000);  // first: rank 1 has a wheel
    // pendingReward() reloads the ladder state and then serves the same day again, so the score of
    // 1000 set just before is kept.
    pendingReward(true, 1);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getPendingReward(), 1);
    const std::vector<AwardLayer*> wheels = childrenOf<AwardLayer>(home());
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0]->getParameter(), "0");
    EXPECT_EQ(wheels[0]->getLocalZOrder(), kScreenZ + 1);
    EXPECT_FALSE(wheels[0]->isFromResult());
    // Nothing paid for the spin yet; the wheel spends it.
    EXPECT_EQ(game()->getMacaron1(), 10);
    // Opening the wheel already takes the waiting spin out of the count, although its prize has
    // not been paid.
    EXPECT_EQ(game()->getTurntableNum(), 0);
}

TEST_F(RankingListSceneTest, PlayWithPlaysLeftStartsAFreeMatchAndTheConfirmationJumpsToIt) {
    reply("startLadder", R"({"ladderNum":2})");
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapWidget(screen, "PlayButton"));
    // dayOf() hands its reply straight to the component, so setting up the day leaves no entry
    // here and the start is the only call.
    EXPECT_EQ(sent(), std::vector<std::string>{"startLadder"});
    EXPECT_EQ(bus().postsOf("notify_ladder_start").size(), 1u);
    advance(0.5);
    EXPECT_EQ(RecordingView::parametersOf("GameView_Play"), std::vector<std::string>{"-1"});
    // The match is free, so the gold stays at 50, and the plays left are those from the reply (2),
    // down from 3.
    EXPECT_EQ(game()->getMoney(), 50);
    EXPECT_EQ(game()->getLadderNum(), 2);
}

// A count of -1 makes this play cost 4, which leaves 46 of the 50 gold. Apart from the charge the
// path is the same as for a free play, with the same parameter for the match view.
TEST_F(RankingListSceneTest, APaidPlayIsChargedWhenTheBackendConfirms) {
    dayOf({900, 700, 500, 300, 100}, 600, -1);
    reply("startLadder", R"({"ladderNum":-2})");
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapWidget(screen, "PlayButton"));
    advance(0.5);
    EXPECT_EQ(game()->getMoney(), 50 - 4);
    EXPECT_EQ(RecordingView::parametersOf("GameView_Play"), std::vector<std::string>{"-1"});
}

// One gold does not cover the price of 2. The shortage has to be noticed before anything is sent,
// and the offer depends on whether the player has ever bought something.
TEST_F(RankingListSceneTest, APaidPlayShortOfGoldOffersTheFirstPurchaseOrTheMarket) {
    for (const bool purchased : {false, true}) {
        SCOPED_TRACE(purchased ? "after a first purchase" : "before any purchase");
        setFirstPurchaseMade(purchased);
        dayOf({900, 700, 500, 300, 100}, 600, 0);
        setBalances(1, 0, 10, 20);
        RankingListScene* screen = open();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(tapWidget(screen, "PlayButton"));
        // The list of calls is not emptied between the passes, so in the second pass this covers
        // both.
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(game()->getMoney(), 1);
        if (!purchased) {
            const auto offers = childrenOf<GameView_FirstBuy>(home());
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0]->getLocalZOrder(), kScreenZ + 1);
            EXPECT_TRUE(childrenOf<GameView_Market>(screen).empty());
            // The offer hangs on home(), not on the screen, so removing the screen would leave it
            // behind and the second pass would still find it. The market is a child of the screen
            // and goes with it.
            offers[0]->removeFromParent();
        } else {
            const auto markets = childrenOf<GameView_Market>(screen);
            ASSERT_EQ(markets.size(), 1u);
            EXPECT_EQ(markets[0]->getParameter(), "1_0");
            EXPECT_EQ(markets[0]->getLocalZOrder(), kScreenZ + 1);
            EXPECT_TRUE(childrenOf<GameView_FirstBuy>(home()).empty());
        }
        screen->removeFromParent();
    }
}

// The gold would cover the price of 2, so the call does go out and only the backend's refusal
// stops the match. The screen has to stay open under the alert so that the player can try again.
TEST_F(RankingListSceneTest, AFailedStartShowsTheConnectionAlertAndChargesNothing) {
    dayOf({900, 700, 500, 300, 100}, 600, 0);
    reply("startLadder", "", false);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tapWidget(screen, "PlayButton"));
    EXPECT_EQ(sent(), std::vector<std::string>{"startLadder"});
    advance(0.5);
    const auto alerts = childrenOf<AlertPanel>(home());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getLocalZOrder(), kScreenZ + 1);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_Play").empty());
    EXPECT_EQ(game()->getMoney(), 50);
    EXPECT_EQ(screen->getParent(), home());
}

// One gold and an earlier purchase make Play open the market inside the screen. Each press may
// then close only the topmost layer, and while a guide runs it may close none.
TEST_F(RankingListSceneTest, TheBackKeyClosesTheMarketOnTopThenTheScreenAndNothingDuringAGuide) {
    setFirstPurchaseMade(true);
    dayOf({900, 700, 500, 300, 100}, 600, 0);
    setBalances(1, 0, 10, 20);
    // The reference keeps the screen alive after it leaves its parent, so its parent can still be
    // read at the end.
    eng::RefPtr<RankingListScene> screen(open());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapWidget(screen.get(), "PlayButton"));
    ASSERT_EQ(childrenOf<GameView_Market>(screen.get()).size(), 1u);
    screen->onKeyBack();
    advance(1.0);
    EXPECT_TRUE(childrenOf<GameView_Market>(screen.get()).empty());
    EXPECT_EQ(screen->getParent(), home());
    EXPECT_EQ(m_nClosed, 0);

    game()->m_bGuideRunning = true;
    screen->onKeyBack();
    advance(1.0);
    EXPECT_EQ(screen->getParent(), home());
    game()->m_bGuideRunning = false;

    screen->onKeyBack();
    // The second press arrives while the screen is already closing and must not run the callback
    // again.
    screen->onKeyBack();
    advance(1.0);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(m_nClosed, 1);
}

TEST_F(RankingListSceneTest, ClosingRunsTheCallbackOnceAndLeavesNoListenerNorBackground) {
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    // Because this reference holds the screen after it closes, its destructor has not run at the
    // checks below. The background and the listeners therefore have to be released by the closing
    // itself.
    eng::RefPtr<RankingListScene> screen(open());
    ASSERT_TRUE(screen);
    EXPECT_NE(textures->getTextureForKey(RankingListScene::kBackground), nullptr);
    ASSERT_TRUE(tapWidget(screen.get(), "CloseButton"));
    advance(1.0);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(m_nClosed, 1);
    EXPECT_EQ(textures->getTextureForKey(RankingListScene::kBackground), nullptr);
    // With a listener left behind, the first notification would jump to the match and the second
    // would ask for the ladder data, as they do while the screen is open.
    Vesk_App::getInstance()->postNotify("notify_ladder_start", "1", true);
    Vesk_App::getInstance()->postNotify("notify_game_wake_notice", "", true);
    advance(0.5);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_Play").empty());
    EXPECT_TRUE(sent().empty());
}

// No reply is scripted, so the request fails, but the sender records a call before it looks up the
// answer.
TEST_F(RankingListSceneTest, AWakeAsksForTheLadderDataAgain) {
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    Vesk_App::getInstance()->postNotify("notify_game_wake_notice", "", true);
    EXPECT_EQ(sent(), std::vector<std::string>{"getLadderData"});
}

TEST_F(RankingListSceneTest, TheChosenPetBecomesCurrentOnlyWhileTheScreenIsOpen) {
    PetComponent::getInstance()->addNewPet(2);
    PetComponent::getInstance()->addNewPet(3);
    game()->setCurrentPet(1);
    const int first = 1;
    ASSERT_EQ(game()->getCurrentPetData()->m_nId, first);
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getPetFigure(), nullptr);
    screen->onPetTouched();
    auto dialogs = childrenOf<SelectPetLayer>(home());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getParameter(), std::to_string(first));
    // The dialog shares the screen's own z-order, unlike the wheel, the offers and the alert,
    // which sit one above it.
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), kScreenZ);
    ASSERT_TRUE(dialogs[0]->m_callback);
    // The test calls the dialog's callback itself in place of a tap on a pet. Both the current pet
    // and the figure on the screen have to follow.
    dialogs[0]->m_callback(dialogs[0], 2);
    EXPECT_EQ(game()->getCurrentPetData()->m_nId, 2);
    EXPECT_EQ(screen->getPetFigure()->getPetId(), 2);
    // The screen gone, the dialog's answer does nothing.
    eng::RefPtr<SelectPetLayer> dialog(dialogs[0]);
    // The test holds no reference to the screen, so the pointer is not used after this line. The
    // dialog stays on home() and still has its callback, which must cope with the screen being
    // gone.
    screen->removeFromParent();
    // The first answer had made pet 2 current. Going back to pet 1 means that a late change to pet
    // 3 would show.
    game()->setCurrentPet(first);
    dialog->m_callback(dialog.get(), 3);
    EXPECT_EQ(game()->getCurrentPetData()->m_nId, first);
    dialog->removeFromParent();
}

TEST_F(RankingListSceneTest, TheLayoutsFramesAndTextsAreThere) {
    RankingListScene* screen = open();
    ASSERT_NE(screen, nullptr);
    expectLayoutMatchesLookups(RankingListScene::kLayoutFile);
    expectLayoutMatchesLookups(LadderNode::kLayoutFile);
    // The crown and background frames are chosen in code by rank, so they are checked by name in
    // addition to the layout.
    expectFramesExist({"panel_arena_icon_02.png", "panel_arena_icon_03.png", "panel_arena_icon_04.png",
                       "panel_arena_ui_03.png", "panel_arena_ui_04.png", "btn_chongwukz1.png"});
    expectLanguageKeys("jjc_scene", {"title", "tips_1", "play_button", "tips_2"});
    expectLanguageKeys("common", {"tips_1"});
    screenshot("ladder_screen");
}

}  // namespace
