/*
 * Drives the booster bar of the play screen and its buttons in a running scene, mostly through the
 * application's notices. A test builds a bar from (id, count) pairs or from a board, sends it
 * notices or taps, and finds the buttons by tag: the tool id, or -1 for a spare. Notices sent with
 * post() take effect during the call, while the bar's own choice reaches the listener m_chose only
 * at the next logic tick, so a test has to run logicTick() before it reads the payloads. Stock and
 * played levels live in singletons, so a test that depends on them sets them before building the
 * bar.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ToolComponent.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_PropButton.h"
#include "Guide/GuideObjEnum.h"
#include "Guide/GuideScene.h"
#include "HudWidgetFixture.h"
#include "UI/I_Game_FinishHandler.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/LayerColor.h"
#include "core/Scene.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {

using Button = GameWidget_PropButton;

// The buy-tools dialog as the bar sees it: a view under that name that
// keeps its parameter and its finishing handler.
class BuyToolsStandIn : public Abs_Vesk_UI_View, public I_Game_FinishHandler {
public:
    explicit BuyToolsStandIn(const std::string& /*parameter*/) {}
    // The bar opens the dialog by name, so this has to run before the tap. The name and the type
    // are those the bar's own code and the test's cast rely on.
    static void registerView() {
        Vesk_Mgr_DynamicView::create(GameWidget_PropBoxs::s_szBuyToolsView, [](const std::string& parameter) {
            return Vesk_Mgr_DynamicView::createMeFor<BuyToolsStandIn>(GameWidget_PropBoxs::s_szBuyToolsView, parameter);
        });
    }
    // The target is kept as a plain pointer without a reference, so the button must still exist
    // when finish() is called.
    void setCallbackFunc(eng::Ref* target, eng::SEL_CallFuncN handler) override {
        m_target = target;
        m_handler = handler;
    }
    // A purchase went through.
    void finish() {
        // Without a handler this does nothing; otherwise the dialog passes itself as the sender,
        // as the handler's node argument requires.
        if (m_target != nullptr && m_handler != nullptr) (m_target->*m_handler)(this);
    }
    eng::Ref* m_target = nullptr;
    eng::SEL_CallFuncN m_handler = nullptr;
};

// A screen for the tutorial to run over.
class GuidedScreen : public Abs_Vesk_UI_View {
public:
    explicit GuidedScreen(const std::string& /*parameter*/) {}
};

class PropBoxsTest : public HudWidgetTest {
protected:
    void SetUp() override {
        HudWidgetTest::SetUp();
        // One level played: the tools of the sample table that unlock at
        // level 1 can be used.
        LevelComponent::getInstance()->setCheckpointList({CheckPoint(1, 100, 1, false, false)});
        // Listening starts before a test can build a bar, so no choice is missed.
        m_chose = NotifyLog::listen(GameWidget_PropBoxs::s_szPropChose);
    }
    void TearDown() override {
        // The listener is removed through app, so this comes before the base teardown.
        app->removeNotifyListener(m_chose.get());
        LevelComponent::getInstance()->setCheckpointList({});
        HudWidgetTest::TearDown();
    }

    // A bar with the pairs (id, count), in the scene at the origin.
    GameWidget_PropBoxs* makeBar(const std::vector<int>& pairs) {
        GameWidget_PropBoxs* bar = GameWidget_PropBoxs::create();
        if (bar != nullptr) {
            // The bar is filled before it enters the scene, so its buttons enter together with it.
            // A failed create() is passed on as null for the test to notice.
            bar->changePropBoxStatus(pairs);
            scene()->addChild(bar);
        }
        return bar;
    }
    // The list keeps the child order, which the expected tags and display states of the tests
    // depend on; children of other types are left out.
    static std::vector<Button*> buttons(const GameWidget_PropBoxs* bar) {
        std::vector<Button*> list;
        for (eng::Node* child : bar->getChildren()) {
            if (auto* button = dynamic_cast<Button*>(child)) list.push_back(button);
        }
        return list;
    }
    static std::vector<int> tags(const GameWidget_PropBoxs* bar) {
        std::vector<int> list;
        for (const Button* button : buttons(bar)) list.push_back(button->getTag());
        return list;
    }
    // Null when the bar has no child with that tag or the child is not a button.
    static Button* button(const GameWidget_PropBoxs* bar, int id) {
        return dynamic_cast<Button*>(bar->getChildByTag(id));
    }
    // A missing sprite gives an empty name, so a comparison fails with a message where a null
    // access would end the run.
    static std::string frameOf(const eng::Sprite* sprite) { return sprite ? sprite->getFrameName() : std::string(); }
    static std::string movementOf(const eng::Armature* armature) {
        return armature ? armature->getAnimation()->getCurrentMovementID() : std::string();
    }
    // Lock sprites among the button's children.
    static int locks(const Button* button) {
        // Counting the locks, not just finding one, also shows a lock that was added twice.
        int count = 0;
        for (eng::Node* child : button->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            count += sprite && sprite->getFrameName() == "icon_daojusuo.png" ? 1 : 0;
        }
        return count;
    }
    static void post(const char* name, const std::string& payload) {
        // With true as the last argument the listeners have run by the time this returns; the
        // tests check the effect on the very next line.
        Vesk_App::getInstance()->postNotify(name, payload, true);
    }
    void tapButton(const Button* button) {
        // One step lets changes made since the last frame take hold before the touch arrives.
        step();
        input()->tapNode(button);
    }
    static void stock(const std::vector<Tool>& tools) { ToolComponent::getInstance()->setUserToolList(tools); }

    static std::string clockText(int seconds) {
        // The hours are not cut at a day: 4 days and 14 hours are 396000 s and give "110:00:00".
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
        return text;
    }

    eng::RefPtr<NotifyLog> m_chose;
};

TEST_F(PropBoxsTest, AUsableBoosterOfTheBoardGetsAButtonAndASpare) {
    stock({Tool(1, 3, 0)});
    // The order matters: the stock is set, the model refreshes its tool information from it, and
    // only then is the board made that offers the tools.
    model->func_freshPropInfo();
    GameModel_Chessboard* board = makeBoard(Board::Level12);
    ASSERT_NE(board, nullptr);
    GameWidget_PropBoxs* bar = GameWidget_PropBoxs::create();
    ASSERT_NE(bar, nullptr);
    // A null model is refused by the return value, and the bar can still take a real one
    // afterwards.
    EXPECT_FALSE(bar->setModel(nullptr));
    ASSERT_TRUE(bar->setModel(board));
    EXPECT_EQ(bar->getModel(), board);
    // The board offers one usable tool, and a spare fills the bar up to two buttons.
    ASSERT_EQ(tags(bar), (std::vector<int>{1, -1}));

    Button* tool = button(bar, 1);
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_EQ(tool->getCounts(), 3);
    EXPECT_EQ(tool->getContentSize(), eng::Size(100, 100));
    EXPECT_EQ(frameOf(tool->getBackground()), "icon_daojudi.png");
    EXPECT_EQ(frameOf(tool->getBadge()), "zd_daojushu.png");
    ASSERT_NE(tool->getCountLabel(), nullptr);
    EXPECT_EQ(tool->getCountLabel()->getString(), "3");
    EXPECT_TRUE(tool->getCountLabel()->isVisible());
    ASSERT_NE(tool->getIconAni(), nullptr);
    EXPECT_EQ(tool->getIconAni()->getArmatureName(), "ani_icon_prop_1");
    EXPECT_FALSE(tool->getIconAni()->getAnimation()->isPlaying()) << "the icon stands still";
    EXPECT_EQ(locks(tool), 0);
    EXPECT_EQ(tool->getDiscountLabel(), nullptr);

    Button* spare = button(bar, -1);
    EXPECT_FALSE(spare->isEnabled());
    EXPECT_EQ(frameOf(spare->getBackground()), "icon_daojudi2.png");
    EXPECT_EQ(locks(spare), 1);
    EXPECT_EQ(spare->getBadge(), nullptr);
    EXPECT_EQ(spare->getIconAni(), nullptr);

    // Built from a cursor of 60 with gaps of 60; the size from the tool button.
    EXPECT_EQ(tool->getPosition(), eng::Vec2(110, 50));
    // The tool takes 60 to 160 and the next gap ends at 220, so the spare's centre is at 220 + 50
    // = 270.
    EXPECT_EQ(spare->getPosition(), eng::Vec2(270, 50));
    EXPECT_EQ(bar->getContentSize(), eng::Size(260, 100));
}

TEST_F(PropBoxsTest, ABoardWithoutBoostersShowsTwoSpares) {
    model->func_freshPropInfo();  // the player holds no tool
    GameModel_Chessboard* board = makeBoard(Board::Level12);
    ASSERT_NE(board, nullptr);
    GameWidget_PropBoxs* bar = GameWidget_PropBoxs::create();
    ASSERT_TRUE(bar->setModel(board));
    EXPECT_EQ(tags(bar), (std::vector<int>{-1, -1}));
    // Spares add nothing to the size at building: the 60 of the starting cursor is left, with no
    // height.
    EXPECT_EQ(bar->getContentSize(), eng::Size(60, 0));
}

TEST_F(PropBoxsTest, EveryPairGetsAButtonAndAnOddEntryIsLeftOut) {
    GameWidget_PropBoxs* bar = makeBar({1, 3, 2, 5, 4, 7});
    EXPECT_EQ(tags(bar), (std::vector<int>{1, 2, 4}));
    // Three tools give the same size as one tool did: building does not add up the buttons. The
    // size of the whole layout comes from screenChangeSize.
    EXPECT_EQ(bar->getContentSize(), eng::Size(260, 100));
    // A new list replaces the old buttons, so 1 and 4 are gone. The trailing 1 has no count and
    // makes no button, which leaves one tool and therefore one spare.
    bar->changePropBoxStatus({2, 5, 1});
    EXPECT_EQ(tags(bar), (std::vector<int>{2, -1}));
    EXPECT_EQ(button(bar, 2)->getCounts(), 5);
}

TEST_F(PropBoxsTest, NoneHeldShowsTheBuyBadgeAndNoNumber) {
    stock({Tool(1, 0, 0)});
    GameWidget_PropBoxs* bar = makeBar({1, 4});
    // The tool component's refusal ("1_0_...") brings the count down to 0.
    bar->changePropBoxStatus({1, 0});
    Button* tool = button(bar, 1);
    EXPECT_EQ(tool->getCounts(), 0);
    EXPECT_EQ(frameOf(tool->getBadge()), "btn_zdgoumaij1.png");
    EXPECT_EQ(tool->getCountLabel()->getString(), "");
    // The label still exists, empty and hidden, so that a later count can be written into it.
    EXPECT_FALSE(tool->getCountLabel()->isVisible());
    // The button stays enabled at 0 because a tap on it is what opens the buy dialog.
    EXPECT_TRUE(tool->isEnabled());
}

// Tool 2 has discount prices, tool 1 none. The sale runs on days 1 to 5.
TEST_F(PropBoxsTest, TheSaleCountdownShowsUnderAToolNoneHeldWhileTheSaleRuns) {
    // The sale ends with day 5. At 10:00 on day 1, 14 hours of that day and four whole days are
    // left, 396000 s in all; at noon on day 5 it is 12 hours, and on day 6 nothing.
    const struct {
        int day, hours, minutes, seconds;
        int left;  // 0: no sale
    } rows[] = {{1, 10, 0, 0, 4 * 86400 + 14 * 3600}, {5, 12, 0, 0, 12 * 3600}, {6, 10, 0, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.day);
        // The date is set before the bar is built, because a button built outside the sale gets no
        // countdown label at all.
        openActivitiesOn(row.day, row.hours, row.minutes, row.seconds);
        GameWidget_PropBoxs* bar = makeBar({2, 0, 1, 0, 4, 3});
        Button* sale = button(bar, 2);
        EXPECT_EQ(button(bar, 1)->getDiscountLabel(), nullptr) << "no discount prices";
        if (row.left == 0) {
            EXPECT_EQ(sale->getDiscountLabel(), nullptr);
            continue;
        }
        ASSERT_NE(sale->getDiscountLabel(), nullptr);
        EXPECT_EQ(sale->getDiscountLabel()->getString(), clockText(row.left));
        EXPECT_TRUE(sale->getDiscountLabel()->isVisible());
        EXPECT_EQ(sale->getDiscountLabel()->getPosition(), eng::Vec2(50, -13));
        advance(2.0);
        // The text is compared with the live countdown, not with a fixed number, since frame steps
        // decide which second is showing after the wait. The next check makes sure it has moved.
        EXPECT_EQ(sale->getDiscountLabel()->getString(),
                  clockText(GameData::getInstance()->getToolActivityCountdown()));
        EXPECT_NE(sale->getDiscountLabel()->getString(), clockText(row.left));
        // Held, the count stands in its place.
        sale->setCounts(3);
        // The label is only hidden, so a count of 0 can bring it back while the sale runs.
        EXPECT_FALSE(sale->getDiscountLabel()->isVisible());
        sale->setCounts(0);
        EXPECT_TRUE(sale->getDiscountLabel()->isVisible());
        bar->removeFromParent();
    }
}

TEST_F(PropBoxsTest, TheCountdownGoesWhenTheSaleEndsAndDoesNotComeBack) {
    // Two seconds before the end of day 5, so the countdown starts at 2.
    openActivitiesOn(5, 23, 59, 58);
    GameWidget_PropBoxs* bar = makeBar({2, 0});
    Button* sale = button(bar, 2);
    ASSERT_NE(sale->getDiscountLabel(), nullptr);
    EXPECT_EQ(sale->getDiscountLabel()->getString(), "00:00:02");
    EXPECT_TRUE(sale->getDiscountLabel()->isVisible());
    // Long enough for the last two seconds and for one more run of the timer, which finds less
    // than one second left.
    advance(3.1);
    EXPECT_LT(GameData::getInstance()->getToolActivityCountdown(), 1);
    EXPECT_FALSE(sale->getDiscountLabel()->isVisible());
    // The button has stopped its own timer, so nothing refreshes the label any more. Going to 4
    // and back to 0 would show it during the sale; after the end it has to stay hidden.
    EXPECT_FALSE(sale->isScheduled(ENG_SCHEDULE_SELECTOR(GameWidget_PropButton::scheduleTimer)));
    sale->setCounts(4);
    sale->setCounts(0);
    EXPECT_FALSE(sale->getDiscountLabel()->isVisible());
}

TEST_F(PropBoxsTest, AStockChangeCountsOnItsOwnButtonAndEnablesEveryButton) {
    stock({Tool(2, 0, 0)});
    GameWidget_PropBoxs* bar = makeBar({2, 0});
    Button* tool = button(bar, 2);
    Button* spare = button(bar, -1);
    ASSERT_EQ(tool->getCounts(), 0);
    // Disabled by hand, so that the notice has something to undo.
    tool->setEnabled(false);

    // The tool component posts the new stock itself.
    ASSERT_TRUE(ToolComponent::getInstance()->AddTool(2, 5));
    EXPECT_EQ(tool->getCounts(), 5);
    EXPECT_EQ(frameOf(tool->getBadge()), "zd_daojushu.png");
    EXPECT_TRUE(tool->isEnabled());
    // A spare starts disabled, and no stock notice carries its id; it is enabled all the same
    // because the notice enables each button before or regardless of the match.
    EXPECT_TRUE(spare->isEnabled());
    step();  // the count changes with its pulse
    EXPECT_EQ(tool->getCountLabel()->getString(), "5");
    EXPECT_TRUE(tool->getCountLabel()->isVisible());

    // The payload is the id, an underscore and the count. These lack the count, are empty, have no
    // number as id, name another tool or use the wrong separator, so the count stays at 5, but
    // each of them still enables the button.
    for (const char* payload : {"2", "", "x_9", "3_9", "2-9"}) {
        SCOPED_TRACE(payload);
        tool->setEnabled(false);
        post(Button::s_szStatusChange, payload);
        EXPECT_EQ(tool->getCounts(), 5);
        EXPECT_TRUE(tool->isEnabled());
    }
    // Fields after the second are ignored.
    post(Button::s_szStatusChange, "2_7_0_0");
    EXPECT_EQ(tool->getCounts(), 7);
    EXPECT_EQ(spare->getCounts(), -1);
}

TEST_F(PropBoxsTest, TipAnimationsStartRunAndRestByToolId) {
    GameWidget_PropBoxs* bar = makeBar({1, 3, 2, 4, 4, 2});
    const std::vector<Button*> all = buttons(bar);
    // The display state is 0 at rest, 1 while the opening move plays and 2 in the active loop.
    const auto states = [&all] {
        std::vector<int> list;
        for (const Button* b : all) list.push_back(b->getDisplayState());
        return list;
    };
    // The payload is a tool id and 1 to start or 0 to stop; the id 0 addresses the whole bar.
    post(Button::s_szDoAni, "0,1");
    EXPECT_EQ(states(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(movementOf(button(bar, 4)->getIconAni()), "open");
    // Twelve frames at 24 fps last 0.5 s, so 0.6 s is past the change to the loop.
    advance(0.6);  // the opening move (12 frames at 24 fps) ends in the loop
    EXPECT_EQ(states(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(movementOf(button(bar, 4)->getIconAni()), "active");
    EXPECT_TRUE(button(bar, 4)->getIconAni()->getAnimation()->getCurrentMovement()->loop);

    // Tool 2 is already active (2 to 1 is ignored); the others close.
    post(Button::s_szDoAni, "2,1");
    // The closing buttons report 0 at once, although their closing move is still playing; that
    // move is checked further down.
    EXPECT_EQ(states(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(movementOf(button(bar, 2)->getIconAni()), "active");
    EXPECT_EQ(movementOf(button(bar, 1)->getIconAni()), "close");
    post(Button::s_szDoAni, "2,0");
    EXPECT_EQ(movementOf(button(bar, 2)->getIconAni()), "close");

    post(Button::s_szDoAni, "4,1");
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 1}));
    // Only payloads of exactly two parts count. Read loosely, "4,0,1" would stop tool 4, which has
    // to stay at 1.
    for (const char* payload : {"4", "4,0,1", ""}) {
        post(Button::s_szDoAni, payload);
        EXPECT_EQ(states(), (std::vector<int>{0, 0, 1})) << payload;
    }
    advance(0.6);
    EXPECT_FALSE(button(bar, 1)->getIconAni()->getAnimation()->isPlaying()) << "the closing move has ended";
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 2}));
    // A tap ends the tip animation of its button.
    tapButton(button(bar, 4));
    EXPECT_EQ(button(bar, 4)->getDisplayState(), 0);
    EXPECT_EQ(movementOf(button(bar, 4)->getIconAni()), "close");
}

TEST_F(PropBoxsTest, ButtonsWithoutAnIconIgnoreDisplayRequests) {
    // Tool 9 has no row in the tool table: no icon armature.
    GameWidget_PropBoxs* bar = makeBar({9, 2});
    post(Button::s_szDoAni, "0,1");
    EXPECT_EQ(button(bar, 9)->getIconAni(), nullptr);
    // The request went to the whole bar, yet without an armature there is nothing to play, so the
    // state does not leave 0. The same holds for the spare.
    EXPECT_EQ(button(bar, 9)->getDisplayState(), 0);
    EXPECT_EQ(button(bar, -1)->getDisplayState(), 0);
}

TEST_F(PropBoxsTest, TheArmedBoosterShowsItsRingUntilTheBoardReleasesIt) {
    GameWidget_PropBoxs* bar = makeBar({1, 3, 2, 4});
    // No button has the id 0, so this payload means that nothing is armed. The ring is made at the
    // first show, not with the button.
    post(Button::s_szSelectAni, "0");
    EXPECT_EQ(button(bar, 1)->getSelectedAni(), nullptr) << "hiding before any show makes nothing";
    post(Button::s_szSelectAni, "2");
    eng::Armature* ring = button(bar, 2)->getSelectedAni();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getArmatureName(), "play_prop_ani_1");
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->getAnimation()->isPlaying());
    EXPECT_EQ(ring->getPosition(), eng::Vec2(50, 50));
    EXPECT_EQ(button(bar, 1)->getSelectedAni(), nullptr);
    // An id that is not on this bar is not the same as 0: the ring of tool 2 stays.
    post(Button::s_szSelectAni, "7");
    EXPECT_TRUE(ring->isVisible());
    post(Button::s_szSelectAni, "0");
    // The ring is hidden and stopped but not removed, so the pointer taken above still holds.
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(ring->getAnimation()->isPlaying());
}

TEST_F(PropBoxsTest, ATapOnAToolNotHeldReleasesTheBoardsBoosterAndOpensTheBuyDialog) {
    BuyToolsStandIn::registerView();
    stock({Tool(1, 0, 0)});
    GameWidget_PropBoxs* bar = makeBar({1, 0, 2, 4});
    Button* tool = button(bar, 1);
    // The dialog is recognised as the one new child at the end of this layer.
    const size_t contentBefore = gameLayer()->getContentLayer()->getChildrenCount();
    tapButton(tool);
    // The dialog opens at once over the play screen, for tool 1, kind 2.
    ASSERT_EQ(gameLayer()->getContentLayer()->getChildrenCount(), contentBefore + 1);
    auto* dialog = dynamic_cast<BuyToolsStandIn*>(gameLayer()->getContentLayer()->getChildren().back());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParameter(), "1,2");
    // The button itself, not the bar, is the handler's target, so finish() ends the rest of
    // exactly this button.
    EXPECT_EQ(dialog->m_target, tool);
    EXPECT_FALSE(tool->isEnabled());
    // The board hears "-1" at the next logic tick.
    EXPECT_TRUE(m_chose->payloads.empty());
    logicTick();
    EXPECT_EQ(m_chose->payloads, std::vector<std::string>{"-1"});
    // A purchase enables the button before the lock ends.
    dialog->finish();
    // The two seconds of rest are not over yet, so only the handler can have enabled the button.
    EXPECT_TRUE(tool->isEnabled());
}

TEST_F(PropBoxsTest, WithoutTheBuyDialogOnlyTheBoardIsTold) {
    // A registration left over from another test would open a dialog here and make the check
    // meaningless, so the test stops first.
    ASSERT_FALSE(Vesk_Mgr_DynamicView::isRegistered(GameWidget_PropBoxs::s_szBuyToolsView));
    GameWidget_PropBoxs* bar = makeBar({1, 0});
    const size_t contentBefore = gameLayer()->getContentLayer()->getChildrenCount();
    tapButton(button(bar, 1));
    logicTick();
    EXPECT_EQ(m_chose->payloads, std::vector<std::string>{"-1"});
    EXPECT_EQ(gameLayer()->getContentLayer()->getChildrenCount(), contentBefore);
}

TEST_F(PropBoxsTest, ATapOnAHeldToolArmsItAfterTheTutorialStepMovesOn) {
    // Two steps are needed: moving on from step 1 then lands on step 2 and does not end the guide.
    std::ofstream(writable() / "guide.xml", std::ios::binary) << R"(<Script>
  <New id="9" type="0" checkpoint="0">
    <S id="1" shade="false" wait="true"></S>
    <S id="2" shade="false" wait="true"></S>
  </New>
</Script>)";
    // File lookups are cached, so an earlier result for this name could hide the file just
    // written.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    GuideScene* overlay = GuideScene::createMe("");
    ASSERT_NE(overlay, nullptr);
    gameLayer()->addChild(overlay, 16);
    auto* screen = Vesk_Mgr_DynamicView::createMeFor<GuidedScreen>("GuidedScreen", "");
    gameLayer()->addView(screen);
    step();
    ASSERT_TRUE(GuideScene::showGuideScene(screen, 9, GuideObjEnum_Map));
    ASSERT_EQ(overlay->getCurrentGuideStepIndex(), 1);
    // Listening begins after the guide has started, so the log holds only what the tap causes.
    auto steps = NotifyLog::listen("notify_guide_step_change");

    stock({Tool(1, 3, 0)});
    GameWidget_PropBoxs* bar = makeBar({1, 3, 2, 0});
    step();
    // The overlay holds touches back: the tap reaches the button directly.
    button(bar, 1)->activate();
    // The step notice is delivered during the tap, the choice only at the tick. The guide has
    // therefore moved on before the board hears about the tool.
    EXPECT_EQ(steps->payloads, std::vector<std::string>{""});
    EXPECT_EQ(overlay->getCurrentGuideStepIndex(), 2);
    EXPECT_TRUE(m_chose->payloads.empty());
    logicTick();
    EXPECT_EQ(m_chose->payloads, std::vector<std::string>{"1"});
    app->removeNotifyListener(steps.get());
}

TEST_F(PropBoxsTest, ATappedButtonRestsForTwoSeconds) {
    stock({Tool(1, 3, 0), Tool(2, 4, 0)});
    GameWidget_PropBoxs* bar = makeBar({1, 3, 2, 4});
    Button* tool = button(bar, 1);
    tapButton(tool);
    EXPECT_FALSE(tool->isEnabled());
    // Only the tapped button rests.
    EXPECT_TRUE(button(bar, 2)->isEnabled());
    advance(1.9);
    EXPECT_FALSE(tool->isEnabled());
    // This tap goes straight to the input without the extra step of tapButton, so the time adds up
    // to 1.9 + 0.15 = 2.05 s, just past the rest.
    input()->tapNode(tool);
    advance(0.15);
    EXPECT_TRUE(tool->isEnabled());
    EXPECT_EQ(m_chose->payloads, std::vector<std::string>{"1"}) << "the tap during the rest armed nothing";
    tapButton(tool);
    logicTick();
    EXPECT_EQ(m_chose->payloads, (std::vector<std::string>{"1", "1"}));

    // A stock change ends the rest at once.
    tapButton(tool);
    EXPECT_FALSE(tool->isEnabled());
    // The stock of tool 2 changes, not that of the resting tool 1: a stock notice enables the
    // whole bar.
    ASSERT_TRUE(ToolComponent::getInstance()->AddTool(2, 1));
    EXPECT_TRUE(tool->isEnabled());
}

TEST_F(PropBoxsTest, TheBarFollowsTheBoardsSwitchOfPlayerInput) {
    stock({Tool(1, 3, 0)});
    GameWidget_PropBoxs* bar = makeBar({1, 3});
    // "true", "yes", "on" and "1" switch the input on, whatever their case; the other payloads
    // here, among them "2" and the empty one, switch it off. The rows alternate between off and
    // on, so each payload has to change the flag and none passes by leaving it as it was.
    const struct {
        const char* payload;
        bool on;
    } rows[] = {{"false", false}, {"TRUE", true}, {"0", false}, {"on", true}, {"", false},
                {"Yes", true},    {"no", false},  {"1", true},  {"2", false}};
    for (const auto& row : rows) {
        post(GameWidget_PropBoxs::s_szPlayerOpEnable, row.payload);
        EXPECT_EQ(bar->isEnabled(), row.on) << row.payload;
    }
    post(GameWidget_PropBoxs::s_szPlayerOpEnable, "false");
    tapButton(button(bar, 1));
    // Calling the callback directly goes round the touch handling, so the bar has to check its own
    // flag here as well.
    bar->cb_chose(button(bar, 1));
    logicTick();
    EXPECT_TRUE(m_chose->payloads.empty());
    EXPECT_TRUE(button(bar, 1)->isEnabled()) << "the buttons keep their own flags";
}

TEST_F(PropBoxsTest, SpareButtonsAndForeignItemsAreNotTaps) {
    GameWidget_PropBoxs* bar = makeBar({1, 3});
    Button* spare = button(bar, -1);
    // A stock change enables spares too, so being disabled cannot be what keeps them from being
    // chosen.
    spare->setEnabled(true);
    bar->cb_chose(spare);
    bar->cb_chose(nullptr);
    // The bar stands for a sender that is not a button; like null, it has to be ignored.
    bar->cb_chose(bar);
    logicTick();
    EXPECT_TRUE(m_chose->payloads.empty());
}

// Two 100 x 100 buttons, and a pair of other sizes for the integer cuts.
TEST_F(PropBoxsTest, TheLayoutIsAColumnBesideTheBoardAndARowBelowIt) {
    // A column is used when the width is at least the height. Each button there takes its height
    // plus 65, from the bottom up: centres at 50 and 165 + 50 = 215, total 2 * 165 = 330, the last
    // gap included. A row leaves that gap out: 100 + 65 + 100 = 265. With a first button 75.5
    // high, the column's 165 + 75.5 + 65 = 305.5 is cut to 305.
    const struct {
        float width, height;
        eng::Size first, second;
        eng::Vec2 firstAt, secondAt;
        eng::Size bar;
        float scale;
    } rows[] = {
        {1280, 720, {100, 100}, {100, 100}, {50, 215}, {50, 50}, {100, 330}, 1.0f},
        {720, 720, {100, 100}, {100, 100}, {50, 215}, {50, 50}, {100, 330}, 1.0f},
        {720, 1280, {100, 100}, {100, 100}, {50, 50}, {215, 50}, {265, 100}, 1.0f},
        // Column: width 101, x 101 / 2 = 50; the cursor moves by whole points.
        {1280, 720, {101, 75.5f}, {100, 100}, {50, 165 + 37.75f}, {50, 50}, {101, 305}, 1.0f},
        // Row: height 100 from the taller one, y 50.
        {720, 1280, {101, 75.5f}, {100, 100}, {50.5f, 50}, {216, 50}, {266, 100}, 1.0f},
        // A column taller than half the screen is shrunk to that half.
        {1136, 639, {200, 200}, {200, 200}, {100, 365}, {100, 100}, {200, 530}, 319.5f / 530},
        // A row is never shrunk, however wide.
        {639, 1136, {400, 200}, {400, 200}, {200, 100}, {665, 100}, {865, 200}, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.width << " x " << row.height << ", first " << row.first.width);
        GameWidget_PropBoxs* bar = makeBar({1, 3, 2, 4});
        // A shrunk column from an earlier layout does not stay shrunk.
        bar->setScale(0.5f);
        button(bar, 1)->setContentSize(row.first);
        button(bar, 2)->setContentSize(row.second);
        bar->screenChangeSize(row.width, row.height);
        EXPECT_EQ(button(bar, 1)->getPosition(), row.firstAt);
        EXPECT_EQ(button(bar, 2)->getPosition(), row.secondAt);
        EXPECT_EQ(bar->getContentSize(), row.bar);
        // For the column on the 639 high screen the limit is 319.5 and the layout is 2 * (200 +
        // 65) = 530 high, hence the scale of about 0.6. Positions and size stay unscaled.
        EXPECT_FLOAT_EQ(bar->getScale(), row.scale);
        bar->removeFromParent();
    }
    GameWidget_PropBoxs* empty = GameWidget_PropBoxs::create();
    empty->setContentSize(eng::Size(60, 0));
    // A layout without buttons sets the size to zero and does not leave the earlier one standing.
    empty->screenChangeSize(1280, 720);
    EXPECT_EQ(empty->getContentSize(), eng::Size(0, 0));
}

TEST_F(PropBoxsTest, ListenersExistOnlyWhileBarAndButtonsAreInTheScene) {
    stock({Tool(1, 3, 0)});
    // These references keep the bar and the button alive after the bar has left the scene, so both
    // can still be examined.
    const eng::RefPtr<GameWidget_PropBoxs> bar(GameWidget_PropBoxs::create());
    bar->changePropBoxStatus({1, 3});
    const eng::RefPtr<Button> tool(button(bar.get(), 1));
    step();  // the pool lets go of the new nodes
    // Taken before the bar enters the scene, as the base for the comparison after it has left: a
    // higher count later would mean that something still holds the node.
    const unsigned barRefs = bar->getReferenceCount();
    const unsigned toolRefs = tool->getReferenceCount();
    const auto notices = [] {
        post(Button::s_szStatusChange, "1_8");
        post(GameWidget_PropBoxs::s_szPlayerOpEnable, "false");
        post(Button::s_szSelectAni, "1");
    };
    notices();
    EXPECT_EQ(tool->getCounts(), 3);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(tool->getSelectedAni(), nullptr);

    scene()->addChild(bar.get());
    notices();
    EXPECT_EQ(tool->getCounts(), 8);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_NE(tool->getSelectedAni(), nullptr);

    bar->removeFromParent();
    step();  // and of the listener records
    EXPECT_EQ(bar->getReferenceCount(), barRefs) << "the bus holds the bar no more";
    EXPECT_EQ(tool->getReferenceCount(), toolRefs) << "nor its button";
    // The values differ from the present ones, 2 against 8 and true against false, so a listener
    // left behind would show in the checks below.
    post(Button::s_szStatusChange, "1_2");
    post(GameWidget_PropBoxs::s_szPlayerOpEnable, "true");
    EXPECT_EQ(tool->getCounts(), 8);
    EXPECT_FALSE(bar->isEnabled());
}

}  // namespace
