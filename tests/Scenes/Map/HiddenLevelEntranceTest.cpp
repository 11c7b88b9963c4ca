// The hidden-level entrance and its challenge-and-bribe box on a running
// game: guide 6's two steps, later visits, guide 11 on arrival, size
// changes during the walk, the back key, the Bribe button by level, the
// price, a shortage at every tap, refusals, Challenge and the pet choice.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Vesk/Vesk_UI_Helper.h"
#include "UI/PopupFrame.h"
#include "GameData/PetData.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "MapScreenTest.h"
#include "Scenes/Map/HideDirectlyByAniLayer.h"
#include "Scenes/Map/HideLevelEntranceBoxLayer.h"
#include "Scenes/Map/HideLevelEntranceLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "UI/UpMenuLayer.h"
#include "object/RefPtr.h"
#include "render/AudioEngine.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace {

using orbis::test::RecordingView;

class HiddenLevelEntranceTest : public orbis::test::MapScreenTest {
protected:
    // The second balance is the silver a bribe is paid with. It starts at 0, so a test that wants
    // to pay sets its own.
    void SetUp() override {
        MapScreenTest::SetUp();
        openLevels(13);
        setBalances(10, 0, 0, 0);
    }
    // The scene as the map adds it.
    HideLevelEntranceLayer* open(const std::string& parameter = "12_2") {
        // Runs a single frame after adding the scene, so tests can still see the start of the fade
        // and of the boss's walk. The scene is owned by the home view; a test that expects it to
        // leave must hold its own reference.
        HideLevelEntranceLayer* scene = HideLevelEntranceLayer::createMe(parameter);
        EXPECT_NE(scene, nullptr);
        if (scene != nullptr) {
            home()->addChild(scene, 10);
            frames(1);
        }
        return scene;
    }
    // A scene without a panel counts as not showing one.
    static bool panelShown(HideLevelEntranceLayer* scene) {
        return scene->getButtonPanel() != nullptr && scene->getButtonPanel()->isVisible();
    }
    // Any action running on the box's content is taken as its entrance. Unlike panelShown() it
    // needs the panel to exist.
    static bool panelEntering(HideLevelEntranceLayer* scene) {
        return scene->getButtonPanel()->getContentLayer()->getNumberOfRunningActions() > 0;
    }
    static eng::Vec2 bossAt(HideLevelEntranceLayer* scene) { return scene->getBoss()->getPosition(); }
    // A box on its own, as the entrance makes it.
    HideLevelEntranceBoxLayer* openBox(const std::string& parameter) {
        // Skips the boss's walk by adding the box straight to the home view, one level above where
        // open() puts the scene. The half second afterwards lets the box settle before it is
        // tapped or measured.
        HideLevelEntranceBoxLayer* box = HideLevelEntranceBoxLayer::createMe(parameter);
        EXPECT_NE(box, nullptr);
        if (box != nullptr) {
            home()->addChild(box, 11);
            advance(0.5);
        }
        return box;
    }
};

TEST_F(HiddenLevelEntranceTest, TheSceneFadesInOnBlackAndPlaysTheHiddenLevelMusic) {
    finishScreenGuides();
    HideLevelEntranceLayer* scene = open();
    EXPECT_EQ(scene->getViewType(), "HideLevelEntranceLayer");
    EXPECT_EQ(scene->getLevel(), 12);
    EXPECT_EQ(scene->getButtonPanel()->getParameter(), "12_2") << "the whole parameter goes to the box";
    // After one frame the fade has barely begun; the same two values must be full a second later.
    EXPECT_LT(scene->getBackground()->getOpacity(), 20);
    EXPECT_LT(scene->getEmblem()->getOpacity(), 20);
    // Only part of the path is compared, so folder and file type may differ.
    EXPECT_THAT(eng::AudioEngine::recorder().currentMusic(), testing::HasSubstr("bg_4"));
    EXPECT_TRUE(eng::AudioEngine::recorder().musicLoops());
    advance(1.0);
    EXPECT_EQ(scene->getBackground()->getOpacity(), 255);
    EXPECT_EQ(scene->getEmblem()->getOpacity(), 255);
    // Boss, bands and emblem stack above the background.
    EXPECT_GT(scene->getBoss()->getLocalZOrder(), scene->getBackground()->getLocalZOrder());
    // Checked as a chain, background below boss below bands below emblem below box, so each
    // comparison relies on the one before it.
    EXPECT_GT(scene->getBand(0)->getLocalZOrder(), scene->getBoss()->getLocalZOrder());
    EXPECT_GT(scene->getEmblem()->getLocalZOrder(), scene->getBand(3)->getLocalZOrder());
    EXPECT_GT(scene->getButtonPanel()->getLocalZOrder(), scene->getEmblem()->getLocalZOrder());
}

TEST_F(HiddenLevelEntranceTest, OnAFirstVisitGuide6HoldsTheBossUntilItsFirstButton) {
    // Guide 6 is left out of the finished ones, which is what makes this a first visit.
    finishGuides({2, 11, 17, 19});
    HideLevelEntranceLayer* scene = open();
    ASSERT_EQ(runningGuide(), 6);
    EXPECT_EQ(guideStep(), 1);
    // Longer than the three-second walk, so a boss that set off by itself would be seen by now.
    advance(4.0);
    EXPECT_FALSE(scene->getBoss()->isVisible()) << "the boss waits for the guide";
    EXPECT_FALSE(panelShown(scene));
    // Step 1's button: the walk starts, the overlay hides, the step stays.
    EXPECT_FALSE(scene->doGuideButtonAction());
    EXPECT_TRUE(scene->getBoss()->isVisible());
    const eng::Size size = scene->getContentSize();
    // The walk runs level, 100 below the middle, and starts outside the right edge.
    EXPECT_FLOAT_EQ(bossAt(scene).y, size.height / 2.0f - 100.0f);
    EXPECT_GT(bossAt(scene).x, size.width);
    EXPECT_EQ(guideStep(), 1);
    // 2.9 s and then 0.2 s enclose the arrival at three seconds.
    advance(2.9);
    EXPECT_EQ(guideStep(), 1);
    // The arrival advances the guide; the panel waits for step 2's button.
    advance(0.2);
    EXPECT_EQ(bossAt(scene), eng::Vec2(size.width / 2.0f, size.height / 2.0f - 100.0f));
    EXPECT_EQ(runningGuide(), 6);
    EXPECT_EQ(guideStep(), 2);
    EXPECT_FALSE(panelShown(scene));
    // Here the action returns true, where step 1 returned false: this button finishes its step,
    // while step 1 is finished by the boss's arrival.
    EXPECT_TRUE(scene->doGuideButtonAction());
    EXPECT_TRUE(panelShown(scene));
    EXPECT_FALSE(panelEntering(scene)) << "no entrance while the guide runs";
}

TEST_F(HiddenLevelEntranceTest, OnALaterVisitTheBossWalksAtOnceAndTheBoxComesInAfterThreeSeconds) {
    finishScreenGuides();
    HideLevelEntranceLayer* scene = open();
    EXPECT_EQ(runningGuide(), 0);
    EXPECT_TRUE(scene->getBoss()->isVisible());
    // Just before and just after the three seconds, so both an early and a late box are caught.
    advance(2.9);
    EXPECT_FALSE(panelShown(scene));
    advance(0.2);
    EXPECT_TRUE(panelShown(scene));
    EXPECT_TRUE(panelEntering(scene)) << "the box's own entrance";
}

TEST_F(HiddenLevelEntranceTest, Guide11StartsOnArrivalAndTheBoxShowsWithoutItsEntrance) {
    // Guide 6 is done and 11 is not, so the boss walks at once and the guide can begin only when
    // he arrives.
    finishGuides({2, 6, 17, 19});
    HideLevelEntranceLayer* scene = open();
    advance(3.1);
    EXPECT_EQ(runningGuide(), 11);
    EXPECT_TRUE(panelShown(scene));
    EXPECT_FALSE(panelEntering(scene));
    // The guide points at the two buttons by these names, so their areas must be real once the box
    // shows. A name the scene does not know gives an empty rectangle.
    EXPECT_GT(scene->getGuideRect("hidelevel_play").size.width, 0.0f);
    EXPECT_GT(scene->getGuideRect("hidelevel_bribe").size.width, 0.0f);
    EXPECT_EQ(scene->getGuideRect("other"), eng::Rect());
}

TEST_F(HiddenLevelEntranceTest, AResizeDuringTheWalkStopsTheBossAtTheCentreAndShowsTheBox) {
    finishScreenGuides();
    HideLevelEntranceLayer* scene = open();
    // Halfway through the walk, so both the movement and the arrival are still to come.
    advance(1.5);
    scene->changeSize(639.0f, 1136.0f, false, 1.0f);
    // The resize puts the boss at the exact centre, 639 / 2 = 319.5 and 1136 / 2 = 568, and not
    // 100 below it where the walk would have ended.
    EXPECT_EQ(bossAt(scene), eng::Vec2(319.5f, 568.0f));
    EXPECT_EQ(scene->getBoss()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(panelShown(scene));
    EXPECT_FALSE(panelEntering(scene));
    // 4.5 s in all since the start, well past the time the walk would have arrived, so a leftover
    // action would have moved him.
    advance(3.0);
    EXPECT_EQ(bossAt(scene), eng::Vec2(319.5f, 568.0f)) << "the walk and its arrival are gone";
}

TEST_F(HiddenLevelEntranceTest, AResizeWithTheBossWalkingUnderGuide6AdvancesTheGuideInstead) {
    finishGuides({2, 11, 17, 19});
    HideLevelEntranceLayer* scene = open();
    // The guide's first button has to be pressed, or no walk would be running when the size
    // changes.
    ASSERT_FALSE(scene->doGuideButtonAction());
    advance(1.0);
    // The resize takes the place of the arrival: it moves the guide on to step 2 and leaves the
    // box hidden.
    scene->changeSize(639.0f, 1136.0f, false, 1.0f);
    EXPECT_EQ(runningGuide(), 6);
    EXPECT_EQ(guideStep(), 2);
    EXPECT_FALSE(panelShown(scene)) << "the guide's step 2 shows it";
}

TEST_F(HiddenLevelEntranceTest, TheBandsFrameTheEdgesByOrientation) {
    finishScreenGuides();
    HideLevelEntranceLayer* scene = open();
    // The band's unscaled height, by which its stretch along an edge is worked out.
    const float h = scene->getBand(0)->getContentSize().height;
    const struct {
        float width, height;
        float depths[4];
    } cases[] = {{639.0f, 1136.0f, {0.3f, 3.1f, 0.6f, 0.6f}}, {1136.0f, 639.0f, {0.1f, 0.4f, 3.0f, 3.0f}}};
    // Bands 0 and 1 lie along the top and bottom, 2 and 3 along the sides. The turn is the same in
    // both orientations; only the depths differ.
    const float rotations[4] = {90.0f, -90.0f, 180.0f, 0.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide");
        scene->changeSize(c.width, c.height, c.width > c.height, 1.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(scene->getBand(i)->getRotation(), rotations[i]) << i;
            EXPECT_FLOAT_EQ(scene->getBand(i)->getScaleX(), c.depths[i]) << i;
            // The turned bands 0 and 1 are stretched to the width, the other two to the height. In
            // the first case that is 639 / h and 1136 / h.
            EXPECT_FLOAT_EQ(scene->getBand(i)->getScaleY(), (i < 2 ? c.width : c.height) / h) << i;
        }
        EXPECT_EQ(scene->getBand(0)->getPosition(), eng::Vec2(c.width / 2.0f, c.height));
        EXPECT_EQ(scene->getBand(2)->getPosition(), eng::Vec2(c.width, c.height / 2.0f));
        const bool portrait = c.width < c.height;
        // The emblem is expected at (269.5, 398) in the 639 by 1136 area and at (568, 199.5) in
        // the 1136 by 639 one.
        EXPECT_EQ(scene->getEmblem()->getPosition(), portrait
                                                         ? eng::Vec2(c.width / 2.0f - 50.0f, c.height / 2.0f - 170.0f)
                                                         : eng::Vec2(c.width / 2.0f, c.height / 2.0f - 120.0f));
    }
}

TEST_F(HiddenLevelEntranceTest, TheBackKeyLeavesSceneAndBoxOpen) {
    finishScreenGuides();
    HideLevelEntranceLayer* scene = open();
    advance(3.5);
    // Scene and box are each asked to leave, the scene by its quit event as well; the second that
    // follows gives a started exit time to show.
    scene->onKeyBack();
    scene->doQuitEvent();
    scene->getButtonPanel()->onKeyBack();
    advance(1.0);
    EXPECT_EQ(scene->getParent(), home());
    EXPECT_TRUE(panelShown(scene));
}

TEST_F(HiddenLevelEntranceTest, BribingIsOfferedAboveLevel10) {
    // Level 10 is the last one without the button, as the rule is above 10 and not from 10. The
    // price is set and written to its label even there.
    const struct {
        const char* parameter;
        bool bribe;
        int price;
    } cases[] = {{"10_1", false, 150}, {"11_2", true, 200}, {"12_2", true, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        HideLevelEntranceBoxLayer* box = openBox(c.parameter);
        EXPECT_EQ(box->getBribePrice(), c.price);
        EXPECT_EQ(isShown(box, "BribeButton"), c.bribe);
        EXPECT_EQ(textOf(box, "ValueLabel"), std::to_string(c.price));
        if (c.bribe) {
            // Button and hint exclude each other: the hint is made only where bribing is not open
            // yet.
            EXPECT_EQ(box->getTipsLabel(), nullptr);
        } else {
            ASSERT_NE(box->getTipsLabel(), nullptr);
            EXPECT_EQ(box->getTipsLabel()->getString(), "Bribing opens after level 10");
            // As a child of the content the hint moves and scales with the panel.
            EXPECT_EQ(box->getTipsLabel()->getParent(), box->getContentLayer());
        }
        EXPECT_EQ(textOf(box, "BribeLabel"), "Bribe");
        EXPECT_EQ(textOf(box, "ChallengeLabel"), "Challenge");
        // Clears the home view for the next row's box.
        box->removeFromParent();
    }
}

TEST_F(HiddenLevelEntranceTest, TheExactPriceBribesAndHandsOverToTheAnimation) {
    finishScreenGuides();
    setBalances(10, 300, 0, 0);
    HideLevelEntranceLayer* scene = open();
    // Three seconds of walking, then time for the box's entrance before the tap.
    advance(3.6);
    // The tap takes the scene out of the tree; without this reference the checks after it would
    // touch a deleted node.
    eng::RefPtr<HideLevelEntranceLayer> kept(scene);
    ASSERT_TRUE(tapWidget(scene->getButtonPanel(), "BribeButton"));
    EXPECT_TRUE(record(12)->m_bHideDone);
    EXPECT_EQ(scene->getParent(), nullptr) << "the entrance is gone, the box with it";
    const auto animations = childrenOf<HideDirectlyByAniLayer>(home());
    ASSERT_EQ(animations.size(), 1u);
    // The parameter carries the level and, as its last digit, the kind of reward drawn. The draw
    // is not fixed here, so the test accepts each of the three kinds and reads the digit to know
    // what silver to expect.
    const std::string parameter = animations[0]->getParameter();
    EXPECT_THAT(parameter, testing::MatchesRegex("buyHide_12_1_[123]"));
    EXPECT_EQ(animations[0]->getLocalZOrder(), 10);
    // The 300 silver paid leave 0; a silver reward (kind 2) is one of the
    // sample list's two silver pairs.
    const int kind = parameter.back() - '0';
    // Starting from 300 and paying 300, a silver reward leaves exactly its own amount, 500 or 800;
    // the other kinds leave 0.
    if (kind == 2) {
        EXPECT_THAT(GameData::getInstance()->getCoin(), testing::AnyOf(500, 800));
    } else {
        EXPECT_EQ(GameData::getInstance()->getCoin(), 0);
    }
    EXPECT_TRUE(RecordingView::created("ShopSystem").empty());
}

TEST_F(HiddenLevelEntranceTest, ShortOfSilverEveryTapOpensTheShopUntilSilverIsAdded) {
    // One short of the price of 300.
    setBalances(10, 299, 0, 0);
    HideLevelEntranceBoxLayer* box = openBox("12_2");
    int bribes = 0;
    // Stands in for the entrance's handler, so the count tells whether the box reported a paid
    // bribe.
    box->m_fnBribeCallback = [&bribes](eng::Ref*, int) { ++bribes; };
    for (int tap = 1; tap <= 2; ++tap) {
        ASSERT_TRUE(tapWidget(box, "BribeButton"));
        advance(0.3);
        const auto shops = RecordingView::created("ShopSystem");
        // The record keeps shops from earlier taps: one after the first tap, two after the second.
        // A box that locked itself after a refusal would stop at one.
        ASSERT_EQ(shops.size(), static_cast<size_t>(tap));
        EXPECT_EQ(shops.back().parameter, "3");
    }
    // The shops were added to the home view at the box's own level, so they are taken away before
    // the box is tapped again.
    for (RecordingView* shop : childrenOf<RecordingView>(home())) {
        EXPECT_EQ(shop->getLocalZOrder(), box->getLocalZOrder());
        shop->removeFromParent();
    }
    EXPECT_EQ(GameData::getInstance()->getCoin(), 299);
    EXPECT_FALSE(record(12)->m_bHideDone);
    EXPECT_EQ(bribes, 0);
    // The same box must now accept the bribe, without being opened anew.
    setBalances(10, 300, 0, 0);
    ASSERT_TRUE(tapWidget(box, "BribeButton"));
    EXPECT_EQ(bribes, 1);
    EXPECT_TRUE(record(12)->m_bHideDone);
    // Still the two from before; the paid tap opened none.
    EXPECT_EQ(RecordingView::created("ShopSystem").size(), 2u);
}

TEST_F(HiddenLevelEntranceTest, ABribeRefusedForAnotherReasonOpensNothing) {
    // Well above the price of 300, so a lack of silver cannot be the reason for the refusal.
    setBalances(10, 1000, 0, 0);
    GameData::getInstance()->cleanHideLevel(12, false);  // used up by a lost battle
    HideLevelEntranceBoxLayer* box = openBox("12_2");
    int bribes = 0;
    box->m_fnBribeCallback = [&bribes](eng::Ref*, int) { ++bribes; };
    ASSERT_TRUE(tapWidget(box, "BribeButton"));
    advance(0.3);
    EXPECT_TRUE(RecordingView::created("ShopSystem").empty());
    EXPECT_EQ(bribes, 0);
    EXPECT_EQ(GameData::getInstance()->getCoin(), 1000);
    // The refusal shows only in the log; silver, shop and callback are untouched.
    EXPECT_EQ(logLines("was refused").size(), 1u);
}

TEST_F(HiddenLevelEntranceTest, ABoxForALevelWithoutAHiddenLevelOffersNoBribe) {
    HideLevelEntranceBoxLayer* box = openBox("13_1");
    // With no hidden level there is no price. It reads 0 here but the label stays empty, so the
    // player is not shown a bribe for nothing.
    EXPECT_EQ(box->getBribePrice(), 0);
    EXPECT_FALSE(isShown(box, "BribeButton"));
    EXPECT_EQ(textOf(box, "ValueLabel"), "");
    EXPECT_EQ(logLines("has no hidden level").size(), 1u);
}

TEST_F(HiddenLevelEntranceTest, ChallengeStartsTheHiddenLevelWithTheWholeParameter) {
    HideLevelEntranceBoxLayer* box = openBox("12_2");
    ASSERT_TRUE(tapWidget(box, "ChallengeButton"));
    frames(2);
    // The part after the underscore must arrive too, not just the level number.
    EXPECT_THAT(RecordingView::parametersOf("GameView_Play"), testing::ElementsAre("12_2"));
}

TEST_F(HiddenLevelEntranceTest, ThePetChoiceStandsAboveTheBoxAndKeepsTheFigureScale) {
    // A second pet is added so there is a choice, while pet 1 stays the current one.
    PetComponent::getInstance()->addNewPet(2);
    GameData::getInstance()->setCurrentPet(1);
    HideLevelEntranceBoxLayer* box = openBox("12_2");
    ASSERT_NE(box->getPetFigure(), nullptr);
    eng::ui::Button* hit = box->getPetFigure()->getHitButton();
    ASSERT_NE(hit, nullptr);
    // The figure's button is reached through the figure and not by a widget name, so its middle is
    // turned into world coordinates and tapped there.
    tapAt(hit->convertToWorldSpace(eng::Vec2(hit->getContentSize().width / 2, hit->getContentSize().height / 2)));
    auto dialogs = childrenOf<SelectPetLayer>(home());
    ASSERT_EQ(dialogs.size(), 1u);
    // Keeps the dialog valid while its own OK button closes it.
    eng::RefPtr<SelectPetLayer> choice(dialogs[0]);
    EXPECT_EQ(choice->getLocalZOrder(), box->getLocalZOrder() + 1);
    advance(0.5);
    // The pet already current: the figure is rebuilt, the pet stays.
    ASSERT_TRUE(tapWidget(choice.get(), "OkButton"));
    advance(0.5);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 1);
    // The rebuilt figure is a new one, so the scale has to be applied again after the choice.
    EXPECT_FLOAT_EQ(box->getPetFigure()->getArmature()->getScale(), 0.75f);
}

TEST_F(HiddenLevelEntranceTest, TheBoxKeepsItsPanelWithinTheScreen) {
    HideLevelEntranceBoxLayer* box = openBox("12_2");
    eng::Node* content = box->getContentLayer();
    const float panelHeight = content->getContentSize().height;
    // During the entrance: cut, centred.
    box->doEnterAni();
    // Stops inside the entrance, so the resize that follows has a running action to cut.
    advance(0.1);
    box->changeSize(1136.0f, 639.0f, true, 1.0f);
    EXPECT_EQ(content->getPosition(), eng::Vec2(568.0f, 319.5f));
    EXPECT_EQ(content->getNumberOfRunningActions(), 0u);
    // Scaling starts only above 90 % of the height; a smaller panel is not enlarged to fill it.
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f) << "a panel of 66 % of the height keeps its scale";
    // A panel above 90 % of the height takes at most 90 %, and keeps below
    // the currency bar (here less than that).
    box->changeSize(1136.0f, 400.0f, true, 1.0f);
    // 90 % of 400 is 360. A panel of 66 % of 639 is about 422 high, so its scale may be at most
    // about 0.85. The small addition allows for float rounding.
    EXPECT_LE(content->getScale(), 0.9f * 400.0f / panelHeight + 1e-5f);
    // Both rectangles are brought into the box's coordinates, as panel and bar have different
    // parents and scales.
    const eng::Rect drawn = Vesk_UI_Helper::getWorldToNodeBox(box, PopupFrame::drawnWorldBox(content));
    const eng::Rect under = Vesk_UI_Helper::getWorldToNodeBox(box, Vesk_UI_Helper::getNodeToWorldBox(box->getTopBar()));
    // The panel is as large as the bar allows: its drawn top edge meets the bar's lower edge and
    // does not merely stay below it.
    EXPECT_NEAR(drawn.getMaxY(), under.getMinY(), 0.01f) << "against the bar";
    EXPECT_GE(drawn.getMinY(), 0.0f);
    box->changeSize(639.0f, 1136.0f, false, 1.0f);
    // Back in the tall area the scale is worked out afresh, so the earlier reduction must not
    // linger.
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
    UpMenuLayer* bar = box->getTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(),
              eng::Vec2((639.0f - bar->getContentSize().width) / 2.0f, 1136.0f - bar->getContentSize().height));
}

TEST_F(HiddenLevelEntranceTest, TheSampleFilesHoldWhatTheScreensUse) {
    // One box with the hint and one with the Bribe button, so the log check below covers the
    // lookups of both forms.
    openBox("10_1");
    openBox("12_2");
    expectLayoutMatchesLookups("HideLevelLayer.json");
    EXPECT_THAT(logLines("layout [HideLevelLayer"), testing::IsEmpty());
    expectLanguageKeys("hide_level_entrance", {"rush_button", "challenge_button", "tips"});
    expectFramesExist({"panel_zzht2.png", "icon_ycgkbx.png", "btn_chongwukz1.png"});
    EXPECT_NE(eng::Sprite::create(HideLevelEntranceLayer::kBackground), nullptr);
}

TEST_F(HiddenLevelEntranceTest, Screenshot) {
    finishScreenGuides();
    setBalances(10, 800, 0, 0);
    open("12_2");
    // Past the walk and the box's entrance, so the picture shows the scene at rest.
    advance(4.0);
    screenshot("HideLevelEntranceLayer");
}

}  // namespace
