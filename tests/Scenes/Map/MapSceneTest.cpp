// The level map on a running game: how it is built from the player's
// records, its parameters and their follow-ups, the first-purchase offer's
// count, taps and drags, the choice of a level, the start position, the
// scroll limits and the rotation, the guides' rectangles and the sample
// files it reads.

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameModel.h"
#include "GameData/LevelPoint.h"
#include "MapSceneFixture.h"
#include "Scenes/Social/RankingListScene.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "UI/UpMenuLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "core/Layer.h"
#include "platform/UserDefault.h"
#include "render/Armature.h"
#include "render/Label.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace {

using orbis::test::RecordingView;

// Exercises the level map by setting up the player's data, opening the map on it and reading back
// what it built or opened. Most tests give the level records first, since the map takes its
// current level and its open buttons from them when it is built, and then call openMap, or
// openSettledMap where touches must get past the mask of the start. The views a tap or a parameter
// opens are recording views, so a test reads their journal. That journal and the effect counts add
// up until cleared, which is why some loops clear or compare them on each pass.
class MapSceneTest : public orbis::test::MapSceneTest {};

// openLevels(1) writes a single record, that of level 1 as the current level with no stars, so
// level 1 is the one button that may be unlocked.
TEST_F(MapSceneTest, ANewPlayerStandsOnLevelOneWithEveryLevelOfTheMapAsAButton) {
    openLevels(1);
    GameData::getInstance()->setCurUnderwayLevelId(1);  // as the title's Play sets it
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getViewType(), "MapScene");
    EXPECT_EQ(map->getCurrentLevel(), 1);
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_TRUE(map->isTouchEnabledOnMap());

    // "maxid" 31: one button per level, in level order, at its point.
    ASSERT_EQ(map->getButtons().size(), 31u);
    // Levels count from 1 while the button list counts from 0; button() does the shift and gives
    // null outside the list.
    for (int level = 1; level <= 31; ++level) {
        buttonSprite* b = button(map, level);
        EXPECT_EQ(b->getLevel(), level);
        EXPECT_EQ(b->getPosition(), GameLogic::csp_instance->getLevelPoint(level)->m_vPosition);
        EXPECT_EQ(b->isUnlocked(), level == 1) << level;
    }
    // The head icon and the marker are placed relative to the current level's button, so their
    // expected points are derived from it and hold wherever the sample puts level 1.
    const eng::Vec2 one = button(map, 1)->getPosition();
    EXPECT_EQ(map->getHeadIcon()->getPosition(), eng::Vec2(one.x + 2.0f, one.y + 100.0f));
    EXPECT_EQ(map->getLevelMarker()->getPosition(), eng::Vec2(one.x + 1.0f, one.y + 5.0f));
    EXPECT_TRUE(map->getLevelMarker()->isVisible());
    // Offset 0 is the start of the map; scrolling towards the higher levels makes the offset
    // negative, down to minimumY.
    EXPECT_FLOAT_EQ(offsetY(map), 0.0f);
    // The map reaches 550 above level 31; the cloud closes it.
    EXPECT_FLOAT_EQ(map->getMapTop(), GameLogic::csp_instance->getLevelPoint(31)->m_vPosition.y);
    EXPECT_FLOAT_EQ(map->getScrollView()->getContainerSize().height, map->getMapTop() + 550.0f);
    // The frozen pet waits at the locked level 31.
    ASSERT_NE(map->getLevelPet(), nullptr);
    EXPECT_TRUE(map->getLevelPet()->isFrozen());
    EXPECT_FLOAT_EQ(map->getLevelPet()->getScale(), 0.3f);
    EXPECT_EQ(map->getLevelPet()->getPosition(),
              eng::Vec2(button(map, 31)->getPosition().x - 13.0f, button(map, 31)->getPosition().y + 20.0f));
    expectLayoutMatchesLookups(MapScene::kLayoutFile);
}

// Opens the map once per parameter and checks which view, flag or ladder screen follows. The
// number after "isGoRankingListScene_" decides the case: 2 is kept as the ranking flag with no
// screen, 1 opens the ladder screen and leaves the flag at 0. "hide_12" lacks the last part that
// "hide_12_1" has and opens nothing.
TEST_F(MapSceneTest, EveryParameterHasItsFollowUpOnEntry) {
    openLevels(14);
    const struct {
        const char* parameter;
        const char* opens;       // the view that opens on the map, or ""
        const char* openedWith;  // its parameter
        int rankingFlag;
        bool ladderScreen;
    } cases[] = {
        {"hide_12_1", "HideGameFinishLayer", "hide_12_1", 0, false},
        {"isGoRankingListScene_2", "", "", 2, false},
        {"isGoRankingListScene_1", "", "", 0, true},
        {"dream_true", "DreamEntranceLayer", "", 0, false},
        {"mainmenu", "", "", 0, false},
        {"", "", "", 0, false},
        {"hide_12", "", "", 0, false},
    };
    // With the purchase made, the "mainmenu" row cannot bring up the first-purchase offer,
    // whatever count is stored.
    setFirstPurchaseMade(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("parameter \"") + c.parameter + "\"");
        // The map is opened anew for each row, so views recorded for the row before would be
        // counted again.
        RecordingView::clearJournal();
        MapScene* map = openMap(c.parameter);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getParameter(), c.parameter);
        EXPECT_EQ(map->getRankingFlag(), c.rankingFlag);
        for (const char* view : {"HideGameFinishLayer", "DreamEntranceLayer", "GameView_FirstBuy"}) {
            const std::vector<std::string> made = RecordingView::parametersOf(view);
            // An empty `opens` equals none of the three names, so such a row demands that all
            // three views stay closed.
            if (std::string(c.opens) == view) {
                ASSERT_EQ(made.size(), 1u) << view;
                EXPECT_EQ(made[0], c.openedWith);
                EXPECT_EQ(RecordingView::findLive(view)->getParent(), map);
                EXPECT_EQ(RecordingView::findLive(view)->getLocalZOrder(), 10);
            } else {
                EXPECT_TRUE(made.empty()) << view;
            }
        }
        if (c.ladderScreen) {
            ASSERT_NE(map->getLadderScreen(), nullptr);
            EXPECT_EQ(map->getLadderScreen()->getParent(), map);
            // Order 2 keeps the ladder screen below the dialogs, which the map adds at 10.
            EXPECT_EQ(map->getLadderScreen()->getLocalZOrder(), 2);
            // Refreshed once it is open: its numbers are the player's.
            EXPECT_EQ(textOf(map->getLadderScreen(), "GoldNumLabel"),
                      std::to_string(GameData::getInstance()->getMoney()));
        } else {
            EXPECT_EQ(map->getLadderScreen(), nullptr);
        }
    }
}

// The stored count is the number of the coming arrival: one that finds 5 makes the offer and
// leaves 6. Only "mainmenu" arrivals without a purchase move it.
TEST_F(MapSceneTest, TheFirstPurchaseOfferOpensOnEveryFifthArrivalFromTheTitleUntilAPurchase) {
    openLevels(3);
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // Starting at 4 puts the offer on the second row: the first arrival finds 4 and leaves 5, the
    // second finds 5, offers and leaves 6.
    settings->setIntegerForKey(MapScene::kFirstBuyCountKey, 4);
    const struct {
        const char* parameter;
        bool purchased;
        size_t offers;  // offers made so far
        int countAfter;
    } arrivals[] = {
        {"mainmenu", false, 0, 5}, {"mainmenu", false, 1, 6}, {"", false, 1, 6},  // after a level: not counted
        {"mainmenu", false, 1, 7}, {"mainmenu", true, 1, 7},                      // after the purchase nothing changes
    };
    for (const auto& a : arrivals) {
        SCOPED_TRACE(std::string(a.parameter) + " count before " +
                     std::to_string(settings->getIntegerForKey(MapScene::kFirstBuyCountKey, 1)));
        setFirstPurchaseMade(a.purchased);
        MapScene* map = openMap(a.parameter);
        ASSERT_NE(map, nullptr);
        // The journal is not cleared between rows, so this is a running total; it stays at 1 once
        // the offer was made.
        EXPECT_EQ(RecordingView::parametersOf("GameView_FirstBuy").size(), a.offers);
        EXPECT_EQ(settings->getIntegerForKey(MapScene::kFirstBuyCountKey, 1), a.countAfter);
    }
    // Without a stored count the first arrival is the first of five.
    settings->deleteValueForKey(MapScene::kFirstBuyCountKey);
    // The last row left the purchase made, and with it the count would not move at all.
    setFirstPurchaseMade(false);
    openMap("mainmenu");
    // A missing count is taken as 1, so one arrival leaves 2. The default of 0 here tells a count
    // that was never written from a written one.
    EXPECT_EQ(settings->getIntegerForKey(MapScene::kFirstBuyCountKey, 0), 2);
}

// The limit is the distance in either direction: 9 points up or down still choose level 3, 10
// points no longer do.
TEST_F(MapSceneTest, AFingerThatMovesTenPointsDragsAndChoosesNothing) {
    openLevels(5);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    const struct {
        float distance;
        bool chooses;
    } drags[] = {{0.0f, true}, {9.0f, true}, {-9.0f, true}, {10.0f, false}, {-10.0f, false}, {60.0f, false}};
    for (const auto& d : drags) {
        SCOPED_TRACE("moved " + std::to_string(d.distance));
        RecordingView::clearJournal();
        // Effect plays add up over the passes, so the click is proved by a rise over this value
        // and not by a fixed number.
        const int clicks = effectPlays("fx_5");
        // The centre is worked out again on each pass, because an earlier drag may have left the
        // map scrolled and the button elsewhere on the screen.
        dragUp(buttonCentre(map, 3), d.distance);
        const std::vector<std::string> dialogs = RecordingView::parametersOf("GameView_LevelInfo");
        if (d.chooses) {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0], "3");
            EXPECT_EQ(RecordingView::findLive("GameView_LevelInfo")->getParent(), map);
            EXPECT_EQ(RecordingView::findLive("GameView_LevelInfo")->getLocalZOrder(), 10);
            EXPECT_GT(effectPlays("fx_5"), clicks);
            // Taken off the map so that the next pass neither meets this dialog nor finds it in
            // place of its own.
            RecordingView::findLive("GameView_LevelInfo")->removeFromParent();
        } else {
            EXPECT_TRUE(dialogs.empty());
        }
    }
}

// Level 5 is the current one, so level 7 is still locked. Both touches must leave the map ready
// for the next.
TEST_F(MapSceneTest, ALockedLevelOrABareSpotOpensNothing) {
    openLevels(5);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    tapLevel(map, 7);
    tapAt(buttonCentre(map, 3) + eng::Vec2(0.0f, 60.0f));  // between buttons
    frames(1);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty());
    EXPECT_TRUE(RecordingView::parametersOf("HideLevelEntranceLayer").empty());
    EXPECT_TRUE(map->isTouchEnabledOnMap());
    // The search for a button ignores the lock: it names level 7 although a tap there opens
    // nothing, so the lock is applied after the search. A spot without a button gives -1.
    EXPECT_EQ(map->getChoiceIndex(buttonCentre(map, 7)), 7);
    EXPECT_EQ(map->getChoiceIndex(buttonCentre(map, 3) + eng::Vec2(0.0f, 60.0f)), -1);
}

// Level 13 is current, so level 12 is already won and only its hidden level is left to do.
TEST_F(MapSceneTest, ALevelWithAHiddenLevelOpensTheEntranceUntilTheHiddenLevelIsDone) {
    openLevels(13);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(button(map, 12)->getType(), 2);  // the sample's hidden level of level 12
    tapLevel(map, 12);
    frames(1);
    EXPECT_EQ(RecordingView::parametersOf("HideLevelEntranceLayer"), std::vector<std::string>{"12_2"});
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty());

    // The record changes while the map stays open and no button is rebuilt; the next tap must
    // therefore go by the record as it is then.
    record(12)->m_bHideDone = true;
    tapLevel(map, 12);
    frames(1);
    EXPECT_EQ(RecordingView::parametersOf("GameView_LevelInfo"), std::vector<std::string>{"12"});
    // Still the one entrance from the first tap, as the journal was not cleared in between.
    EXPECT_EQ(RecordingView::parametersOf("HideLevelEntranceLayer").size(), 1u);
}

// A gap in the records must neither break the map nor pass for a finished hidden level.
TEST_F(MapSceneTest, AnOpenLevelWithoutARecordReadsAsNotDone) {
    // Records only up to level 9, while level 11 is open: the record of a
    // level below the current one is missing.
    std::vector<CheckPoint> records;
    for (int id = 1; id <= 9; ++id) {
        records.emplace_back(id, 1000, 3, false, false);
    }
    // The list now holds ten records, yet the current level is 12: it follows the id of the last
    // record and not their number. Levels 10 and 11 have none.
    records.emplace_back(12, 0, 0, false, false);
    LevelComponent::getInstance()->setCheckpointList(records);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getCurrentLevel(), 12);
    EXPECT_EQ(button(map, 11)->getStars(), 0);
    // Chosen directly, with no sender and no touch, so only the handling of the missing record is
    // tested.
    map->choiceLevel(nullptr, 11);
    EXPECT_EQ(RecordingView::parametersOf("HideLevelEntranceLayer"), std::vector<std::string>{"11_2"});
}

// All 31 levels are open in each case, so a difference in the start position comes from the
// underway level and not from the current one.
TEST_F(MapSceneTest, TheUnderwayLevelStandsInTheMiddleOfTheScreenWhereTheMapAllowsIt) {
    openLevels(31);
    const struct {
        int underway;
        const char* where;
    } cases[] = {{0, "none: the start"}, {1, "near the start"}, {15, "the middle"}, {31, "the top"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        GameData::getInstance()->setCurUnderwayLevelId(c.underway);
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        const float m = -minimumY(map);
        // The map must be longer than the screen; otherwise there is nothing to scroll and the
        // share below would divide by zero.
        ASSERT_GT(m, 0.0f);
        float expected = 0.0f;
        if (c.underway >= 1) {
            const float d = button(map, c.underway)->getPosition().y - map->getContentSize().height / 2.0f;
            // The offset that centres the button, held between -m and 0. In a view 1136 high, a
            // button at y 968 gives d = 968 - 568 = 400 and an offset of -400; one at y 300 gives
            // d = -268 and stays at 0; a d of m or more stops at -m.
            expected = d >= m ? -m : (d >= 0.0f ? -d : 0.0f);
        }
        EXPECT_FLOAT_EQ(offsetY(map), expected);
        // Ties each row to the branch it is named for, so that a change in the sample's level
        // points cannot turn the middle case into one of the ends unnoticed.
        if (c.underway == 1) {
            EXPECT_FLOAT_EQ(offsetY(map), 0.0f);
        } else if (c.underway == 15) {
            EXPECT_LT(offsetY(map), 0.0f);
            EXPECT_GT(offsetY(map), minimumY(map));
        } else if (c.underway == 31) {
            EXPECT_FLOAT_EQ(offsetY(map), minimumY(map));
        }
        EXPECT_FLOAT_EQ(map->getPortraitRatio(), offsetY(map) / minimumY(map));
    }
}

// The records reach level 34 but the map ends at 31, so the current and the underway level are
// both brought down to 31.
TEST_F(MapSceneTest, MoreRecordsThanLevelsOnTheMapStandOnTheLastButtonWithoutAnUnlock) {
    openLevels(30);
    // Leaves an unlock pending before the longer list is set; without it the check that the map
    // drops the unlock would prove nothing.
    winFirstTime(30);  // level 31 opens, its unlock pending
    std::vector<CheckPoint> records;
    for (int id = 1; id <= 34; ++id) {
        records.emplace_back(id, id < 34 ? 1000 : 0, id < 34 ? 2 : 0, false, false);
    }
    LevelComponent::getInstance()->setCheckpointList(records);
    GameData::getInstance()->setCurUnderwayLevelId(34);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 31);
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_EQ(GameData::getInstance()->getCurUnderwayLevelId(), 31);
    EXPECT_TRUE(button(map, 31)->isUnlocked());
    // Time for an unlock sequence to run and open its level dialog, had one started.
    advance(3.0);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty()) << "no unlock sequence";
}

TEST_F(MapSceneTest, ScrollingStopsAtBothEndsOfTheMap) {
    openLevels(5);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    eng::extension::ScrollView* scroll = map->getScrollView();
    scroll->setContentOffset(eng::Vec2(0.0f, 500.0f), false);
    EXPECT_FLOAT_EQ(offsetY(map), 0.0f);
    scroll->setContentOffset(eng::Vec2(0.0f, minimumY(map) - 800.0f), false);
    EXPECT_FLOAT_EQ(offsetY(map), minimumY(map));
    EXPECT_FLOAT_EQ(map->getPortraitRatio(), 1.0f);
    // A drag up moves the map up, by no more than the finger moved, and
    // chooses nothing.
    scroll->setContentOffset(eng::Vec2(0.0f, -1000.0f), false);
    dragUp(eng::Vec2(300.0f, 500.0f), 200.0f, 8);
    // The finger moves in screen points and the offset counts in the map's own units, hence the
    // division by the scale: at a scale of 0.8, 200 points are 250 units and the limit is -749
    // with the 1 of tolerance. The lower bound asks for more than 100 units, so the map really
    // followed.
    EXPECT_GT(offsetY(map), -1000.0f + 100.0f);
    EXPECT_LE(offsetY(map), -1000.0f + 200.0f / scroll->getScale() + 1.0f);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty());
}

// Turning changes the scale and with it the scroll range, so the place is compared as a share of
// minimumY and not as an offset.
TEST_F(MapSceneTest, TurningTheDeviceKeepsTheMapAtTheSameShareOfItsLength) {
    openLevels(31);
    GameData::getInstance()->setCurUnderwayLevelId(15);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    const float portrait = offsetY(map) / minimumY(map);
    // Strictly between the ends, since at either end the limits alone could keep the share.
    ASSERT_GT(portrait, 0.0f);
    ASSERT_LT(portrait, 1.0f);

    Vesk_Mgr_DynamicView::autoChangeSize(1136.0f, 639.0f, true, 1.0f);
    EXPECT_FLOAT_EQ(map->getScrollView()->getScale(), 1136.0f / map->getScrollView()->getContainerSize().width);
    EXPECT_NEAR(offsetY(map) / minimumY(map), portrait, 1e-4);
    // Scrolled in landscape, then turned back: the landscape share holds.
    map->getScrollView()->setContentOffset(eng::Vec2(0.0f, minimumY(map) * 0.25f), false);
    // Scrolling in landscape updates the landscape share, and the turn back must use this 0.25 and
    // not the portrait share from before the first turn.
    EXPECT_NEAR(map->getLandscapeRatio(), 0.25f, 1e-4);
    Vesk_Mgr_DynamicView::autoChangeSize(639.0f, 1136.0f, false, 1.0f);
    EXPECT_NEAR(offsetY(map) / minimumY(map), 0.25f, 1e-4);
    // The side buttons follow the new size.
    EXPECT_EQ(map->getFeatureButton("shop")->getPosition(), eng::Vec2(70.0f, 1136.0f - 200.0f));
    EXPECT_EQ(map->getFeatureButton("ladder")->getPosition(), eng::Vec2(639.0f - 70.0f, 1136.0f - 200.0f));
    EXPECT_EQ(map->getFeatureButton("dream")->getPosition(), eng::Vec2(639.0f - 70.0f, 1136.0f - 350.0f));
    EXPECT_EQ(map->getFeatureButton("tasks")->getPosition(), eng::Vec2(70.0f, 1136.0f - 350.0f));
    EXPECT_EQ(map->getMenuPanel()->getPosition(), eng::Vec2(639.0f - 560.0f, 0.0f));
}

// A guide key may carry an "@" and a number; "map_arena@1" still leads to the "ladder" button.
TEST_F(MapSceneTest, TheGuidesFindTheFeatureButtonsAndTheGoldPanel) {
    openLevels(20);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    const struct {
        const char* key;
        const char* button;
    } targets[] = {{"map_pet_store", "pethouse"},
                   {"map_arena@1", "ladder"},
                   {"map_task", "tasks"},
                   {"map_dream@2", "dream"},
                   {"map_achieve", "achievements"}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(map->getGuideRect(t.key), Vesk_UI_Helper::getNodeToWorldBox(map->getFeatureButton(t.button)));
        // Two empty rectangles would also be equal, so the width shows that the button was really
        // found.
        EXPECT_GT(map->getGuideRect(t.key).size.width, 0.0f);
    }
    EXPECT_EQ(map->getGuideRect("map_money"),
              Vesk_UI_Helper::getNodeToWorldBox_lb_wh(map->getTopBar()->getDiamondObj(), -3.5f, -0.3f, 7.5f, 2.0f));
    // An unknown key gives an empty rectangle.
    EXPECT_EQ(map->getGuideRect("map_nothing"), eng::Rect(0.0f, 0.0f, 0.0f, 0.0f));
}

// Checks the data the other tests lean on, so that a gap in the sample files shows here by name.
TEST_F(MapSceneTest, TheSampleFilesHoldWhatTheMapUses) {
    expectFramesExist({"icon_map_levelhead.png", "icon_map_levelhead2.png",
                       "text_comingsoon.png",    "icon_hint.png",
                       "btn_shezhi.png",         "btn_shezhi2.png",
                       "btn_haoyou1.png",        "btn_haoyou2.png",
                       "btn_haoyousuo.png",      "btn_chengjiu1.png",
                       "btn_chengjiu2.png",      "btn_chengjius.png",
                       "btn_shopcw1.png",        "btn_shopcw2.png",
                       "btn_Task1.png",          "btn_Task2.png",
                       "btn_jjc1.png",           "btn_jjc2.png",
                       "btn_dream1.png",         "btn_dream2.png",
                       "btn_libao1.png",         "btn_libao2.png"});
    expectArmaturesExist({{"mapui.bundle/xuanguan2.ExportJson", "xuanguan2"},
                          {"mapui.bundle/common_level_fx_1.ExportJson", "common_level_fx_1"},
                          {"play_ani.bundle/pet_bingdong.ExportJson", "pet_bingdong"}});
    expectEffectsExist({"fx_7"});
    expectLanguageKeys("function_off_tips_box", {"tips"});
    expectLanguageKeys("recommend_box", {"pet_up_recommend", "pet_buy_recommend"});
    const auto* model = dynamic_cast<const GameModel*>(app()->getModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_nMapMaxId, 31);
    // The first test reads the points of levels 1 to 31 without a null check, so the last one must
    // exist.
    ASSERT_NE(GameLogic::csp_instance->getLevelPoint(31), nullptr);
}

// Takes the portrait picture, with levels 1 to 8 won at three stars and level 9 current; the
// landscape one comes from MapSceneWideTest.
TEST_F(MapSceneTest, TheMapReadsInBothOrientations) {
    openLevels(9, 3);
    GameData::getInstance()->setCurUnderwayLevelId(9);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    screenshot("map_portrait");
}

// Runs the same fixture on a screen of 1280 by 720, so the map is built in landscape from the
// start and not turned into it.
class MapSceneWideTest : public orbis::test::MapSceneTest {
protected:
    MapSceneWideTest() : orbis::test::MapSceneTest(1280, 720) {}
};

TEST_F(MapSceneWideTest, TheMapFillsTheWidthOfAWideScreen) {
    openLevels(9, 2);
    GameData::getInstance()->setCurUnderwayLevelId(9);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    const eng::Size view = map->getContentSize();
    ASSERT_GT(view.width, view.height);
    EXPECT_FLOAT_EQ(map->getScrollView()->getScale(), view.width / map->getScrollView()->getContainerSize().width);
    // Above 0 means that the map opened already scrolled towards level 9.
    EXPECT_GT(map->getLandscapeRatio(), 0.0f);
    // The tap point is converted through the scaled map, so this also shows that touches meet the
    // buttons at the landscape scale.
    tapLevel(map, 9);
    EXPECT_EQ(RecordingView::parametersOf("GameView_LevelInfo"), std::vector<std::string>{"9"});
    screenshot("map_landscape");
}

}  // namespace
