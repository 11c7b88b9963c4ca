// The lives and currency bar on a running game: the display modes, the
// lives countdown, the balance pulses, the purchase buttons and the
// listeners that live only while the bar is in the scene.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/LifeComponent.h"
#include "UI/PurchaseViews.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// Runs a real bar on the home view of a running game and reads back what its widgets show. Lives
// and balances live in the shared game state, and the bar takes them in when it is built, so a
// test sets them before addBar. Later changes reach the bar through posted notifications or
// through its own one-second timer, which moves as the test advances the clock. Tests that build
// several bars in a loop remove each one before the next, so that only one bar at a time listens
// and is searched for widgets.
class UpMenuLayerTest : public orbis::test::ScreenTest {
protected:
    // A bar of the mode on the home view, along its top edge.
    UpMenuLayer* addBar(int mode, int zOrder = 4) {
        // A failed create is recorded with EXPECT because ASSERT cannot be used in a function that
        // returns a value. The caller gets null and has to stop itself, which is why the tests put
        // an ASSERT_NE after the call.
        UpMenuLayer* bar = UpMenuLayer::create(mode);
        EXPECT_NE(bar, nullptr);
        if (bar != nullptr) {
            bar->setPosition(0.0f, home()->getContentSize().height - bar->getContentSize().height);
            home()->addChild(bar, zOrder);
        }
        return bar;
    }
    float scale(UpMenuLayer* bar, const std::string& name) {
        // A missing widget gives -1, a scale none of the checks expects, so the comparison fails
        // instead of the test following a null pointer.
        eng::Node* node = widget(bar, name);
        return node != nullptr ? node->getScale() : -1.0f;
    }
    // Several tests read a text on the line right after the post, with no frame in between, so the
    // notification has to be delivered within this call. That is what the last argument asks for.
    void post(const std::string& name, const std::string& payload) { app()->postNotify(name, payload, true); }
    // The armature the bar put into the panel.
    eng::Armature* iconIn(UpMenuLayer* bar, const std::string& panel) {
        // Looks only at the panel's direct children and takes the first armature. Without one it
        // records a failure that does not end the test, so the caller still has to check for null.
        eng::Node* node = widget(bar, panel);
        if (node != nullptr) {
            for (eng::Node* child : node->getChildren()) {
                if (auto* icon = dynamic_cast<eng::Armature*>(child)) {
                    return icon;
                }
            }
        }
        ADD_FAILURE() << "no icon in " << panel;
        return nullptr;
    }
};

// Each row lists which of the five panels a mode shows. A panel whose visibility is wrong is
// reported together with the mode from the trace, and the loop goes on to the remaining modes.
TEST_F(UpMenuLayerTest, EachModeShowsItsPanelsAndAnyOtherLeavesTheLayoutAsItIs) {
    struct Case {
        int mode;
        bool lives, silver, gold, macaron1, macaron2;
    };
    // Modes 1 and 5 have no screen but are defined; -1 and 6 show the
    // layout's own choice (the macaron panels are hidden there).
    const Case cases[] = {
        {0, true, true, true, false, false},  {1, false, true, false, false, false},
        {2, false, true, true, false, false}, {3, false, false, true, false, false},
        {4, false, false, true, true, true},  {5, false, false, true, true, false},
        {-1, true, true, true, false, false}, {6, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        UpMenuLayer* bar = addBar(c.mode);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(isShown(bar, "LifeMenuLayer"), c.lives);
        EXPECT_EQ(isShown(bar, "YinBiMenuLayer"), c.silver);
        EXPECT_EQ(isShown(bar, "GoldMenuLayer"), c.gold);
        EXPECT_EQ(isShown(bar, "Macarons"), c.macaron1);
        EXPECT_EQ(isShown(bar, "Macarons2"), c.macaron2);
        // The bar goes away before the next mode is built, so the home view holds one bar at a
        // time.
        bar->removeFromParent();
    }
}

TEST_F(UpMenuLayerTest, TheBuildFindsEveryWidgetOfTheSampleLayoutAndShowsTheBalances) {
    // The order is gold, silver, first macaron, second macaron: the checks below find 120 in
    // GoldNum, 3400 in YinBiNum, then 7 and 8. The four values differ, so a swapped pair would
    // show.
    setBalances(120, 3400, 7, 8);
    setLives(5, 0);
    // Mode 4 hides the lives and silver panels, yet the checks below expect their counts too: the
    // build fills in every text, whether its panel is shown or not.
    UpMenuLayer* bar = addBar(4);
    ASSERT_NE(bar, nullptr);
    expectLayoutMatchesLookups("UpMenuLayer.json");
    // A widget the bar cannot find is logged in a line that starts this way, so no such line means
    // each lookup succeeded.
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    EXPECT_EQ(bar->getContentSize().width, 640.0f);
    EXPECT_EQ(textOf(bar, "LifeNum"), "5");
    EXPECT_EQ(textOf(bar, "YinBiNum"), "3400");
    EXPECT_EQ(textOf(bar, "GoldNum"), "120");
    EXPECT_EQ(textOf(bar, "MacaronsNum_1"), "7");
    EXPECT_EQ(textOf(bar, "MacaronsNum_2"), "8");
    EXPECT_EQ(textOf(bar, "FullLabel"), "Full");
    auto* gold = dynamic_cast<eng::ui::Text*>(widget(bar, "GoldNum"));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getFontSize(), UpMenuLayer::kCountFontSize);
    EXPECT_EQ(gold->getTextColor(), eng::Color4B(255, 255, 255, 255));
    // The coins fly to the icons, which stand at (45, 40) in their panels.
    const eng::Vec2 goldPanel = widget(bar, "GoldMenuLayer")->convertToWorldSpace(eng::Vec2(45, 40));
    // The point is compared in world space, so it takes in the position of the panel and of the
    // bar. A bar moved elsewhere gives another point.
    EXPECT_EQ(bar->getGoldWorldPoint(), goldPanel);
    const eng::Vec2 silverPanel = widget(bar, "YinBiMenuLayer")->convertToWorldSpace(eng::Vec2(45, 40));
    EXPECT_EQ(bar->getSilverWorldPoint(), silverPanel);
    // This hands out the gold panel itself, not the icon or the count inside it.
    EXPECT_EQ(bar->getDiamondObj(), widget(bar, "GoldMenuLayer"));

    // These checks cover the files, frames, sounds and texts the bar refers to by name. A misspelt
    // or dropped resource is caught here rather than on screen.
    expectArmaturesExist({{"mapui.bundle/common_money_fx_1.ExportJson", "common_money_fx_1"},
                          {"mapui.bundle/common_ani_life.ExportJson", "common_ani_life"}});
    expectFramesExist({"btn_add.png", "btn_add2.png", "icon_hbdg1.png", "icon_hbdg2.png"});
    expectEffectsExist({"fx_5"});
    expectLanguageKeys("map", {"tips"});
}

TEST_F(UpMenuLayerTest, TheSilverCoinTurnsAtOnceTheGoldOneHalfASecondLaterAndTheHeartBeats) {
    UpMenuLayer* bar = addBar(0);
    ASSERT_NE(bar, nullptr);
    eng::Armature* silver = iconIn(bar, "YinBiMenuLayer");
    eng::Armature* gold = iconIn(bar, "GoldMenuLayer");
    eng::Armature* heart = iconIn(bar, "LifeMenuLayer");
    // iconIn returns null after a failure, so this stops the test before the pointers are used.
    ASSERT_TRUE(silver && gold && heart);
    for (eng::Armature* icon : {silver, gold, heart}) {
        EXPECT_EQ(icon->getPosition(), eng::Vec2(45, 40));
        EXPECT_EQ(icon->getLocalZOrder(), 1);
    }
    EXPECT_EQ(silver->getAnimation()->getCurrentMovementID(), "1_0_2");
    EXPECT_TRUE(silver->getAnimation()->isPlaying());
    // Right after the build the gold coin has its icon in place but stands still, while the silver
    // one is already turning.
    EXPECT_FALSE(gold->getAnimation()->isPlaying());
    EXPECT_EQ(heart->getAnimation()->getCurrentMovementID(), "23_0_0");
    EXPECT_FLOAT_EQ(heart->getScale(), 1.4f);
    // The two looks, at 0.45 s and 0.55 s, lie on either side of the half second. The margin of
    // 0.05 s is three frames, so rounding to whole frames does not matter.
    advance(0.45);
    EXPECT_FALSE(gold->getAnimation()->isPlaying());
    advance(0.1);
    EXPECT_TRUE(gold->getAnimation()->isPlaying());
    EXPECT_EQ(gold->getAnimation()->getCurrentMovementID(), "1_0_1");
}

TEST_F(UpMenuLayerTest, CountdownTextsAreMinutesAndSeconds) {
    // Minutes are not padded and do not roll over into hours, seconds have two digits: 3725 is 62
    // * 60 + 5 and gives "62:05", while 59 gives "0:59".
    const std::pair<int, const char*> cases[] = {{59, "0:59"}, {600, "10:00"}, {3725, "62:05"}, {0, "0:00"}};
    for (const auto& [seconds, shownText] : cases) {
        EXPECT_EQ(UpMenuLayer::getTimeStr(seconds), shownText) << seconds;
    }
}

TEST_F(UpMenuLayerTest, BelowFullLivesTheCountdownTicksEverySecondUntilTheRefillFillsThem) {
    // Four lives with 65 s to the next one, so the first text is 1:05.
    setLives(4, 65);
    UpMenuLayer* bar = addBar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(textOf(bar, "LifeNum"), "4");
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "1:05");
    EXPECT_TRUE(isShown(bar, "RecoveryLifeTime"));
    EXPECT_FALSE(isShown(bar, "FullLabel"));
    EXPECT_TRUE(bar->isScheduled(UpMenuLayer::kCountdownKey));

    // A lives notification half-way through a second does not restart the
    // timer: the text still moves on at the full second.
    advance(0.5);
    post("notify_life_change", "4");
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "1:05");
    // Now 1.02 s have passed since the build. The timer started at the build has fired once; one
    // restarted by the notification at 0.5 s would be due at 1.5 s and the text would still be
    // 1:05.
    advance(0.52);
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "1:04");
    advance(1.0);
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "1:03");

    // The lives component hands out the fifth life and says so: the bar
    // stops at full lives.
    advance(64.0);
    EXPECT_EQ(GameData::getInstance()->getCurrentLife(), 5);
    EXPECT_EQ(textOf(bar, "LifeNum"), "5");
    EXPECT_FALSE(isShown(bar, "RecoveryLifeTime"));
    EXPECT_TRUE(isShown(bar, "FullLabel"));
    EXPECT_FALSE(bar->isScheduled(UpMenuLayer::kCountdownKey));
    // At full lives there is no next life to wait for, and the bar reports 0 rather than what was
    // left of the countdown.
    EXPECT_EQ(bar->getSecondsToNextLife(), 0);
}

TEST_F(UpMenuLayerTest, AtFullLivesNoTimerRunsAndALostLifeStartsIt) {
    // Full lives at the build: the bar has to come up with its label shown and no countdown
    // scheduled.
    setLives(5, 0);
    UpMenuLayer* bar = addBar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(isShown(bar, "FullLabel"));
    EXPECT_FALSE(isShown(bar, "RecoveryLifeTime"));
    EXPECT_FALSE(bar->isScheduled(UpMenuLayer::kCountdownKey));

    // A level costs a life: the lives component posts and the countdown
    // starts from the 900 s refill.
    ASSERT_TRUE(GameData::getInstance()->useLife());
    EXPECT_EQ(textOf(bar, "LifeNum"), "4");
    EXPECT_TRUE(isShown(bar, "RecoveryLifeTime"));
    EXPECT_FALSE(isShown(bar, "FullLabel"));
    // One tick after the start, 900 - 1 = 899 s are left, which is 14 minutes and 59 seconds. The
    // extra 0.02 s makes sure that the tick has come.
    advance(1.02);
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "14:59");
}

TEST_F(UpMenuLayerTest, APassedRefillMomentRefreshesTheCountAndKeepsTheLastCountdown) {
    // The refill is due in 2 s. With the component running it would hand out the fourth life then,
    // and the bar would not get past the refill moment.
    setLives(3, 2);
    // The lives component is late with the refill.
    LifeComponent::getInstance()->stopLifeSchedule();
    UpMenuLayer* bar = addBar(0);
    ASSERT_NE(bar, nullptr);
    // After two ticks the remaining time is exactly 0, still a value the countdown shows.
    advance(2.02);
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "0:00");

    // Past the moment: every second the count is set from the lives again,
    // the countdown keeps its text and the timer goes on.
    auto* count = dynamic_cast<eng::ui::Text*>(widget(bar, "LifeNum"));
    ASSERT_NE(count, nullptr);
    // The count would read "3" even if nothing wrote to it. With "?" in its place, the "3" below
    // can only come from the tick setting the text again.
    count->setString("?");
    advance(1.0);
    // Three ticks after a start at 2 s the remaining time is -1. The value goes on falling below
    // zero, but the text is not set from it and stays at 0:00.
    EXPECT_LT(bar->getSecondsToNextLife(), 0);
    EXPECT_EQ(textOf(bar, "LifeNum"), "3");
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "0:00");
    EXPECT_TRUE(isShown(bar, "RecoveryLifeTime"));
    EXPECT_TRUE(bar->isScheduled(UpMenuLayer::kCountdownKey));

    // Lives that reached 5 meanwhile stop the countdown at the next second.
    setLives(5, 0);
    LifeComponent::getInstance()->stopLifeSchedule();
    advance(1.0);
    EXPECT_EQ(textOf(bar, "LifeNum"), "5");
    EXPECT_TRUE(isShown(bar, "FullLabel"));
    EXPECT_FALSE(bar->isScheduled(UpMenuLayer::kCountdownKey));
}

// Follows one notification through time. With money changes not held, the text is set and the
// pulse peaks within the first 0.15 s; with them held, both come a little over a second later.
TEST_F(UpMenuLayerTest, ZeroSetsTheCountAtOnceAndOtherPayloadsPulseWithTheHeldBalance) {
    struct Point {
        double at;  // seconds after the notification
        const char* text;
        float scale;
    };
    struct Case {
        bool held;  // the game state holds money changes back
        std::vector<Point> points;
    };
    // The notification's number (999) is never shown: the text is the
    // balance when it is set, 30 until 0.5 s after the post and 40 from
    // then on.
    const Case cases[] = {
        {false, {{0.0, "20", 1.0f}, {0.15, "30", 1.5f}, {0.35, "30", 1.0f}, {1.1, "30", 1.0f}, {1.45, "30", 1.0f}}},
        {true,
         {{0.0, "20", 1.0f},
          {0.15, "20", 1.0f},
          {0.35, "20", 1.0f},
          {1.05, "20", 1.0f},
          {1.1, "40", 1.0f},
          {1.25, "40", 1.5f},
          {1.45, "40", 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held ? "held" : "not held");
        // Set on both passes, because the flag belongs to the game state and not to the bar.
        GameData::getInstance()->setIsControlMoneyChange(c.held);
        setBalances(10, 0, 0, 0);
        UpMenuLayer* bar = addBar(0);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(textOf(bar, "GoldNum"), "10");
        // A balance that fell to "0" ... or any change posted as "0": at once.
        setBalances(20, 0, 0, 0);
        post("notify_money_change", "0");
        EXPECT_EQ(textOf(bar, "GoldNum"), "20");
        EXPECT_EQ(scale(bar, "GoldNum"), 1.0f);

        setBalances(30, 0, 0, 0);
        post("notify_money_change", "999");
        // Each wait is worked out from this moment and not from the point before. The clock moves
        // in whole frames, and the rounding would otherwise add up over the points.
        const double start = elapsed();
        bool changedAgain = false;
        for (const Point& p : c.points) {
            SCOPED_TRACE("at " + std::to_string(p.at));
            // The balance changes once, before the first point later than 0.5 s: that is 1.1 when
            // not held and 1.05 when held. Not held, the text was set earlier and stays 30; held,
            // it is read later and gives 40.
            if (!changedAgain && p.at > 0.5) {
                advance(start + 0.5 - elapsed());
                setBalances(40, 0, 0, 0);
                changedAgain = true;
            }
            advance(start + p.at - elapsed());
            EXPECT_EQ(textOf(bar, "GoldNum"), p.text);
            // Within one frame of the scale's way.
            EXPECT_NEAR(scale(bar, "GoldNum"), p.scale, 0.06f);
        }
        bar->removeFromParent();
    }
}

TEST_F(UpMenuLayerTest, EveryBalanceFollowsItsOwnNotification) {
    setBalances(1, 2, 3, 4);
    UpMenuLayer* bar = addBar(4);
    ASSERT_NE(bar, nullptr);
    // All four balances change before the first post. Each notification may then update its own
    // text alone, which is why the gold count is still 1 and the second macaron count still 4 in
    // between.
    setBalances(11, 12, 13, 14);
    post("notify_coin_change", "0");
    EXPECT_EQ(textOf(bar, "YinBiNum"), "12");
    EXPECT_EQ(textOf(bar, "GoldNum"), "1");
    post("notify_macaron1_change", "0");
    EXPECT_EQ(textOf(bar, "MacaronsNum_1"), "13");
    EXPECT_EQ(textOf(bar, "MacaronsNum_2"), "4");
    post("notify_macaron2_change", "0");
    EXPECT_EQ(textOf(bar, "MacaronsNum_2"), "14");
    post("notify_money_change", "0");
    EXPECT_EQ(textOf(bar, "GoldNum"), "11");
}

TEST_F(UpMenuLayerTest, EachButtonOpensItsScreenBesideTheBarTwoZOrdersAbove) {
    struct Case {
        const char* button;
        bool firstPurchaseMade;
        const char* view;
        const char* parameter;
        bool pausesTheOffer;
    };
    // The gold button depends on the purchase state: the first-purchase screen with an empty
    // parameter before one is made, the market with "1_0" afterwards. Both gold cases also pause
    // the offer, the other buttons do not.
    const Case cases[] = {
        {"BuyFileButton", false, "GameView_BuyLifes", "1", false},
        {"BuyYinBiButton", false, "ShopSystem", "3", false},
        {"BuyGoldButton", false, "GameView_FirstBuy", "", true},
        {"BuyGoldButton", true, "GameView_Market", "1_0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.firstPurchaseMade ? " after a first purchase" : ""));
        setFirstPurchaseMade(c.firstPurchaseMade);
        // The bar stands at z-order 7, so the opened screen is expected at 7 + 2 = 9.
        UpMenuLayer* bar = addBar(0, 7);
        ASSERT_NE(bar, nullptr);
        // Posts made before the tap are dropped, so the pauses counted below belong to this tap.
        bus().clear();
        const size_t before = home()->getChildrenCount();
        const int clicks = effectPlays("fx_5");
        ASSERT_TRUE(tapWidget(bar, c.button));
        EXPECT_EQ(effectPlays("fx_5"), clicks + 1);
        // One view more beside the bar: the screen asked for (the real one
        // where the game registers it, else its stand-in).
        ASSERT_EQ(home()->getChildrenCount(), before + 1);
        auto* opened = dynamic_cast<Abs_Vesk_UI_View*>(home()->getChildren().back());
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->getViewType(), c.view);
        EXPECT_EQ(opened->getParameter(), c.parameter);
        EXPECT_EQ(opened->getLocalZOrder(), 9);
        const auto pauses = bus().postsOf("notify_no_more_moves_pause_time");
        if (c.pausesTheOffer) {
            ASSERT_EQ(pauses.size(), 1u);
            EXPECT_EQ(pauses[0].payload, "");
            EXPECT_TRUE(pauses[0].immediate);
        } else {
            EXPECT_TRUE(pauses.empty());
        }
        // The screen stands above the bar, so it is taken down with it before the next case taps
        // its button.
        opened->removeFromParent();
        bar->removeFromParent();
    }
}

TEST_F(UpMenuLayerTest, APurchaseScreenNotRegisteredIsLoggedAndNothingOpens) {
    const size_t children = home()->getChildrenCount();
    // Calls the opener directly, as no button leads to an unregistered name. The result is null
    // and the parent gets no child, so callers have to expect null.
    EXPECT_EQ(PurchaseViews::open(Vesk_UI_ViewInfo{"GameView_NotYet", "1"}, home(), 3), nullptr);
    EXPECT_EQ(home()->getChildrenCount(), children);
    EXPECT_THAT(logLines("view [GameView_NotYet] is not registered"), testing::SizeIs(1));
}

TEST_F(UpMenuLayerTest, TheBarListensOnlyWhileInTheScene) {
    setBalances(5, 0, 0, 0);
    // Built, not yet added: deaf.
    UpMenuLayer* bar = UpMenuLayer::create(0);
    ASSERT_NE(bar, nullptr);
    setBalances(6, 0, 0, 0);
    post("notify_money_change", "0");
    // The 5 was read in create(). The balance is 6 by now, but the post has not reached the bar.
    EXPECT_EQ(textOf(bar, "GoldNum"), "5");

    home()->addChild(bar);
    // The same post again, with the balance unchanged since the first one. The only difference is
    // that the bar is in the scene now.
    post("notify_money_change", "0");
    EXPECT_EQ(textOf(bar, "GoldNum"), "6");

    // Gone from the scene: deaf again, and (once the frame has released
    // what it made) held by nothing of the bus.
    bar->retain();
    bar->removeFromParent();
    frames(1);
    setBalances(7, 0, 0, 0);
    setLives(2, 100);
    post("notify_money_change", "0");
    post("notify_life_change", "2");
    EXPECT_EQ(textOf(bar, "GoldNum"), "6");
    EXPECT_EQ(textOf(bar, "LifeNum"), "5");
    // The one reference left is the test's own. A listener that still held the bar would make it 2
    // and keep the bar alive after the release.
    EXPECT_EQ(bar->getReferenceCount(), 1u);
    bar->release();
}

TEST_F(UpMenuLayerTest, ALayoutWithoutSomeWidgetsLogsEachOnceAndTheRestWorks) {
    // The lives panel without its count, no gold panel at all.
    writeFile("layouts/UpMenuLayer.json", R"({"version": "1.0.0.0", "root": {"kind": "Layout", "name": "Root",
        "size": [640, 100], "children": [
          {"kind": "Layout", "name": "LifeMenuLayer", "children": [
            {"kind": "Text", "name": "RecoveryLifeTime"}, {"kind": "Text", "name": "FullLabel"},
            {"kind": "Button", "name": "BuyFileButton", "position": [100, 40], "size": [40, 40],
             "ignoreContentAdapt": false}]},
          {"kind": "Layout", "name": "YinBiMenuLayer", "children": [
            {"kind": "Text", "name": "YinBiNum"}, {"kind": "Button", "name": "BuyYinBiButton"}]},
          {"kind": "Layout", "name": "Macarons", "children": [{"kind": "Text", "name": "MacaronsNum_1"}]},
          {"kind": "Layout", "name": "Macarons2", "children": [{"kind": "Text", "name": "MacaronsNum_2"}]}]}})");
    setLives(4, 30);
    UpMenuLayer* bar = addBar(0);
    ASSERT_NE(bar, nullptr);
    // The matcher fixes both the number of lines and their order. The absent gold panel costs
    // three lines: one for the panel and one for each of the two widgets looked up inside it.
    EXPECT_THAT(logLines("layout [UpMenuLayer.json]"),
                testing::ElementsAre(testing::HasSubstr("no Layout named [GoldMenuLayer]"),
                                     testing::HasSubstr("no Text named [LifeMenuLayer/LifeNum]"),
                                     testing::HasSubstr("no Text named [GoldMenuLayer/GoldNum]"),
                                     testing::HasSubstr("no Button named [GoldMenuLayer/BuyGoldButton]")));
    setBalances(9, 8, 0, 0);
    // A payload other than "0" takes the pulsing way, which here has no count to work on. The 1.02
    // s below give the pulse time to run and the countdown time for one tick, from 0:30 to 0:29.
    post("notify_money_change", "5");
    post("notify_coin_change", "0");
    post("notify_life_change", "4");
    advance(1.02);
    EXPECT_EQ(textOf(bar, "YinBiNum"), "8");
    EXPECT_EQ(textOf(bar, "RecoveryLifeTime"), "0:29");
    // Without the gold panel the target point falls back to zero and the panel pointer to null, so
    // whoever uses the latter has to check it.
    EXPECT_EQ(bar->getGoldWorldPoint(), eng::Vec2::ZERO);
    EXPECT_EQ(bar->getDiamondObj(), nullptr);
    ASSERT_TRUE(tapWidget(bar, "BuyFileButton"));
    EXPECT_NE(Vesk_Mgr_DynamicView::getViewWithViewType("GameView_BuyLifes"), nullptr);
}

TEST_F(UpMenuLayerTest, ScreenshotOfTheBarOverTheMap) {
    setLives(3, 421);
    setBalances(1250, 48000, 0, 0);
    UpMenuLayer* bar = addBar(0);
    ASSERT_NE(bar, nullptr);
    // The gold coin starts half a second after the build, so after one second both coins are
    // turning in the picture.
    advance(1.0);
    screenshot("UpMenuLayer_mode0");
    // The gold panel's purple shows at its middle, right of the count.
    const Rgb colour = pixelAt(widget(bar, "GoldMenuLayer"), eng::Vec2(150, 70));
    // The integer arithmetic gives 60 for red and 115 for blue. With the tolerance of 12, red may
    // be 48 to 72 and blue 103 to 127.
    EXPECT_NEAR(colour.r, 74 * 210 / 255, 12);
    EXPECT_NEAR(colour.b, 140 * 210 / 255, 12);
}

}  // namespace
