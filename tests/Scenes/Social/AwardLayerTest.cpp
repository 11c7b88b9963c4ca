// The prize wheel on a running game with the real ladder state: the
// sectors' angles, pictures and order, the stopping angle, the pointer's
// two turns and the fold of a second spin, the spin prices, Retry short of
// gold, Get during and after a spin (paid once), a wheel without sectors,
// and the two ways out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LadderScreenTest.h"
#include "Scenes/Shop/GameView_FirstBuy.h"
#include "Scenes/Shop/GameView_Market.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/AwardNode.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "Vesk/Vesk_RandomStream.h"
#include "object/RefPtr.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

constexpr int kWheelZ = 3;

// The player's rank is set first, since it decides the wheel's sectors; the wheel then starts a
// waiting free spin by itself as it opens.
class AwardLayerTest : public orbis::test::LadderScreenTest {
protected:
    void SetUp() override {
        LadderScreenTest::SetUp();
        // The tests count from these: 100 gold, and 10 and 20 of the two macarons.
        setBalances(100, 0, 10, 20);
    }
    // The player at a rank: 1 (50/30/20), 2 (5/95) or 3 (no wheel).
    void atRank(int rank) {
        // The other scores on the ladder are 900, 700, 500, 300 and 100, so 1000 beats them all,
        // 800 loses to one and 600 to two, which gives ranks 1, 2 and 3.
        const int score = rank == 1 ? 1000 : rank == 2 ? 800 : 600;
        dayOf({900, 700, 500, 300, 100}, score);
        ASSERT_EQ(game()->getRank(), rank);
    }
    // Adds the wheel without letting time pass, so a test sees the spin at its very start. After a
    // failed create the null is returned, and the caller has to check it.
    AwardLayer* open(const std::string& parameter) {
        AwardLayer* wheel = AwardLayer::createMe(parameter);
        EXPECT_NE(wheel, nullptr);
        if (wheel != nullptr) {
            home()->addChild(wheel, kWheelZ);
        }
        return wheel;
    }
    std::string price(AwardLayer* wheel) { return textOf(wheel, "Value"); }
};

TEST_F(AwardLayerTest, SectorsEndAtTheirSummedSharesOfTheCircle) {
    atRank(1);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    // Shares of 50, 30 and 20 percent sum to 50, 80 and 100, and at 3.6 degrees a percent the
    // sectors end at 180, 288 and 360.
    EXPECT_EQ(wheel->getSectorEndAngles(), (std::vector<float>{180.0f, 288.0f, 360.0f}));
    for (long seed = 1; seed <= 200; ++seed) {
        Vesk_RandomStream::screens().seed(static_cast<int>(seed));
        // The angle is drawn at random inside the sector, at least 10 degrees from either edge:
        // sector 1 runs from 180 to 288, which leaves 190 to 278. Many seeds are tried because one
        // draw would prove little.
        const float angle = wheel->byDataGetPointerAngle(1);
        ASSERT_GE(angle, 190.0f) << seed;
        ASSERT_LE(angle, 278.0f) << seed;
    }
    EXPECT_EQ(wheel->byDataGetPointerAngle(3), 0.0f) << "outside the sectors";
    EXPECT_EQ(wheel->byDataGetPointerAngle(-1), 0.0f);
}

TEST_F(AwardLayerTest, ASectorNarrowerThanTheMarginsStopsTenDegreesBeforeItsEnd) {
    atRank(2);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    for (long seed = 1; seed <= 50; ++seed) {
        Vesk_RandomStream::screens().seed(static_cast<int>(seed));
        // The first sector of rank 2 has 5 percent, or 18 degrees, too few for two margins of 10.
        // Nothing is left to draw, so each seed must give the same 8 degrees.
        EXPECT_FLOAT_EQ(wheel->byDataGetPointerAngle(0), 18.0f - 10.0f) << seed;
    }
}

TEST_F(AwardLayerTest, TheWheelsChildrenLieInTheirOrderWithTheirPictures) {
    atRank(1);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    eng::Node* turntable = wheel->getWheel();
    ASSERT_NE(turntable, nullptr);
    EXPECT_EQ(wheel->getPointer()->getLocalZOrder(), 99);
    EXPECT_FLOAT_EQ(wheel->getPointer()->getRotation(), -90.0f);
    // From the bottom up lie the sectors, the dividers at 97, the ring at 98, the pointer at 99
    // and the hub at 100, so the pointer passes over the ring and under the hub.
    int dividers = 0;
    bool ring = false;
    bool hub = false;
    for (eng::Node* child : turntable->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite != nullptr && sprite->getLocalZOrder() == 97) {
            ++dividers;
        }
        ring = ring || (sprite != nullptr && sprite->getLocalZOrder() == 98);
        hub = hub || (sprite != nullptr && sprite->getLocalZOrder() == 100);
    }
    EXPECT_EQ(dividers, 3);
    EXPECT_TRUE(ring);
    EXPECT_TRUE(hub);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("sector " + std::to_string(i));
        auto* sector = dynamic_cast<AwardNode*>(turntable->getChildByTag(i));
        ASSERT_NE(sector, nullptr);
        EXPECT_EQ(sector->getIndex(), i);
        // Each wedge is filled up to its own end angle, at 50, 80 and 100 percent, so it also
        // spans the sectors before it. The earlier sectors must therefore lie above the later
        // ones, at 96, 95 and 94.
        EXPECT_EQ(sector->getLocalZOrder(), 96 - i);
        eng::ProgressTimer* wedge = sector->getSectorTimer();
        ASSERT_NE(wedge, nullptr);
        EXPECT_FLOAT_EQ(wedge->getScale(), i == 2 ? 1.0f : 1.6f);
        EXPECT_EQ(wedge->getSprite()->getFrameName(), i == 2 ? "panel_djs4.png" : "panel_djs2.png");
        EXPECT_FLOAT_EQ(wedge->getPercentage(), wheel->getSectorEndAngles()[static_cast<size_t>(i)] / 3.6f);
    }
}

TEST_F(AwardLayerTest, AFreeSpinTurnsThePointerEightTimesOntoTheDrawnSectorAndASecondSpinFoldsItFirst) {
    atRank(1);
    pendingReward(true, 1);
    // The prize is drawn from this stream as the wheel opens, so the seed has to be set first.
    Vesk_Rand48Stream::gameState().seed(7);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    ASSERT_TRUE(wheel->isSpinning());
    EXPECT_EQ(game()->getTurntableNum(), 0) << "the free spin is spent";
    const int drawn = wheel->getResultIndex();
    ASSERT_GE(drawn, 0);
    const float target = wheel->getTargetAngle();
    advance(4.0);
    // Halfway, four turns of 360 have been added to the resting angle of -90.
    EXPECT_NEAR(wheel->getPointer()->getRotation(), -90.0f + 1440.0f, 1.0f);
    advance(4.2);
    EXPECT_FALSE(wheel->isSpinning());
    // Eight turns are 2880 degrees, and the pointer stops at that plus the target, not reduced to
    // one circle.
    EXPECT_NEAR(wheel->getPointer()->getRotation(), target + 2880.0f, 0.01f);
    auto* sector = dynamic_cast<AwardNode*>(wheel->getWheel()->getChildByTag(drawn));
    ASSERT_NE(sector, nullptr);
    EXPECT_GT(sector->getAwardIcon()->getNumberOfRunningActions(), 0u) << "the drawn prize pulses";

    advance(1.0);
    ASSERT_TRUE(tapWidget(wheel.get(), "RetryButton"));
    ASSERT_TRUE(wheel->isSpinning());
    EXPECT_EQ(game()->getMoney(), 99);
    // The rotation is brought back below 360 before the next spin: a target of 100 ends at 2980
    // and restarts from 100. Without that the second spin, which also ends at its target plus
    // 2880, would have less than one turn to go.
    EXPECT_NEAR(wheel->getPointer()->getRotation(), std::fmod(target + 2880.0f, 360.0f), 0.5f) << "folded";
    const float second = wheel->getTargetAngle();
    advance(8.2);
    EXPECT_NEAR(wheel->getPointer()->getRotation(), second + 2880.0f, 0.5f);
}

TEST_F(AwardLayerTest, PaidSpinsCostOneTwoFiveTenAndThenTwenty) {
    atRank(1);
    pendingReward(true, 1);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(price(wheel.get()), "1") << "shown once the free spin started";
    advance(8.5);
    int gold = 100;
    // The costs add up to 58 of the 100 gold, so no spin is refused, and the second 20 shows that
    // the price rises no further.
    for (const int cost : {1, 2, 5, 10, 20, 20}) {
        SCOPED_TRACE("spin of " + std::to_string(cost));
        ASSERT_TRUE(tapWidget(wheel.get(), "RetryButton"));
        gold -= cost;
        EXPECT_EQ(game()->getMoney(), gold);
        advance(8.5);
    }
    EXPECT_EQ(price(wheel.get()), "20");
}

TEST_F(AwardLayerTest, WithoutAFreeSpinNothingTurnsAndThePriceIsTheNextPaidSpin) {
    atRank(1);
    pendingReward(true, 1);
    ladder()->m_nTurntableNum = 1;
    // The price with one free spin waiting is that of the second paid spin.
    EXPECT_EQ(game()->getBuyTurntableMoney(), 2);
    // No free spin may be left when the wheel opens, or it would start at once.
    ladder()->m_nTurntableNum = 0;
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(wheel->getResultIndex(), -1);
    EXPECT_EQ(price(wheel.get()), "1");
    EXPECT_EQ(game()->getMoney(), 100);
}

TEST_F(AwardLayerTest, RetryShortOfGoldOffersGoldBesideTheWheelAndSpendsNothing) {
    for (const bool purchased : {false, true}) {
        SCOPED_TRACE(purchased ? "after a first purchase" : "before any purchase");
        setFirstPurchaseMade(purchased);
        atRank(1);
        pendingReward(true, 1);
        eng::RefPtr<AwardLayer> wheel(open("0"));
        ASSERT_TRUE(wheel);
        advance(8.5);
        const int drawn = wheel->getResultIndex();
        // The gold is taken only after the free spin has drawn a prize, so there is a result that
        // the refused Retry could wrongly replace.
        setBalances(0, 0, 10, 20);
        ASSERT_TRUE(tapWidget(wheel.get(), "RetryButton"));
        EXPECT_FALSE(wheel->isSpinning());
        EXPECT_EQ(wheel->getResultIndex(), drawn);
        EXPECT_EQ(game()->getTurntableNum(), 0);
        if (purchased) {
            const auto markets = childrenOf<GameView_Market>(home());
            ASSERT_EQ(markets.size(), 1u);
            EXPECT_EQ(markets[0]->getParameter(), "1_0");
            EXPECT_EQ(markets[0]->getLocalZOrder(), kWheelZ + 1);
            markets[0]->removeFromParent();
        } else {
            const auto offers = childrenOf<GameView_FirstBuy>(home());
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0]->getLocalZOrder(), kWheelZ + 1);
            offers[0]->removeFromParent();
        }
        // A spin the state refuses leaves the drawn prize as it was.
        wheel->startRotation();
        EXPECT_EQ(wheel->getResultIndex(), drawn);
        wheel->removeFromParent();
        setBalances(100, 0, 10, 20);
    }
}

TEST_F(AwardLayerTest, GetIsInertDuringASpinThenPaysTheDrawnSectorOnceAndCloses) {
    atRank(1);
    pendingReward(true, 1);
    Vesk_Rand48Stream::gameState().seed(3);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    const int drawn = wheel->getResultIndex();
    ASSERT_GE(drawn, 0);
    // Prizes by sector, paid in both macarons: with sector 1 drawn, 10 and 20 become 30 and 26.
    const int prize1[] = {10, 20, 30};
    const int prize2[] = {5, 6, 7};
    advance(1.0);
    ASSERT_TRUE(tapWidget(wheel.get(), "GetButton"));
    EXPECT_EQ(game()->getMacaron1(), 10) << "nothing during the spin";
    EXPECT_EQ(wheel->getParent(), home());
    advance(7.5);
    ASSERT_TRUE(tapWidget(wheel.get(), "GetButton"));
    advance(0.25);
    // Should the closing have hidden the content, showing it again gives the second tap a way to
    // the button, so that the single payment is really tested.
    wheel->getContentLayer()->setVisible(true);
    tapWidget(wheel.get(), "GetButton");
    EXPECT_EQ(game()->getMacaron1(), 10 + prize1[drawn]);
    EXPECT_EQ(game()->getMacaron2(), 20 + prize2[drawn]);
    advance(0.5);
    EXPECT_EQ(wheel->getParent(), nullptr);
    EXPECT_TRUE(RecordingView::parametersOf("MapScene").empty());
    EXPECT_EQ(game()->getMacaron1(), 10 + prize1[drawn]) << "paid once";
}

TEST_F(AwardLayerTest, AWheelWithoutSectorsSpinsNothingAndGetClosesWithoutPaying) {
    // Rank 3 has no sectors, yet a free spin is waiting: it must stay unspent, Retry must take no
    // gold, and Get has no drawn prize to pay.
    atRank(3);
    pendingReward(false, 1);
    eng::RefPtr<AwardLayer> wheel(open("0"));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->getSectorCount(), 0u);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(game()->getTurntableNum(), 1) << "no spin spent";
    ASSERT_TRUE(tapWidget(wheel.get(), "RetryButton"));
    EXPECT_EQ(game()->getMoney(), 100);
    ASSERT_TRUE(tapWidget(wheel.get(), "GetButton"));
    advance(1.0);
    EXPECT_EQ(wheel->getParent(), nullptr);
    EXPECT_EQ(game()->getMacaron1(), 10);
}

TEST_F(AwardLayerTest, FromTheResultGetLeavesForTheMapWithTheGoldBar) {
    atRank(1);
    pendingReward(true, 1);
    eng::RefPtr<AwardLayer> wheel(open("1"));
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->isFromResult());
    ASSERT_NE(wheel->getTopBar(), nullptr);
    advance(8.5);
    ASSERT_TRUE(tapWidget(wheel.get(), "GetButton"));
    EXPECT_EQ(wheel->getParent(), nullptr) << "removed at once";
    advance(0.5);
    EXPECT_EQ(RecordingView::parametersOf("MapScene"), std::vector<std::string>{"isGoRankingListScene_1"});
    // No seed is set, so the drawn sector isn't known, but each of the three prizes adds at least
    // 10.
    EXPECT_GT(game()->getMacaron1(), 10);
}

TEST_F(AwardLayerTest, TheLayoutFramesAndTextsAreThere) {
    atRank(1);
    pendingReward(true, 1);
    open("1");
    expectLayoutMatchesLookups(AwardLayer::kLayoutFile);
    expectFramesExist({AwardLayer::kRingFrame, "icon_djs5.png", "icon_djszhizhen.png", "panel_djsfenpz.png",
                       "panel_djs2.png", "panel_djs4.png", "icon_hbdg2.png"});
    expectLanguageKeys("jjc_turntable", {"title", "retry_button", "get_button"});
    // Waits until the spin is over, so the picture shows the pointer at rest.
    advance(9.0);
    screenshot("prize_wheel");
}

}  // namespace
