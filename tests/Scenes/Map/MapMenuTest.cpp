// The map's feature buttons (opening levels, locked notices, what each
// opens), their badges, the bars' slides, the ladder answer, the end of a
// hidden level, the back key, the unlock sequence of a newly opened level
// (with level 31's pet show) and the decorations.

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/TaskData.h"
#include "MapSceneFixture.h"
#include "Scenes/Dream/TaskLayer.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Social/RankingListScene.h"
#include "Scenes/Title/FunctionOffTipsBox.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "UI/AlertPanel.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/RatePanel.h"
#include "UI/Shader.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Armature.h"
#include "ui/Button.h"

namespace {

using orbis::test::RecordingView;

// Each test sets the progress with openLevels, opens a map, then acts by taps, the back key or
// posted notifications. It reads the outcome from the map itself, from the dialogs that hang on it
// as children, or from RecordingView, which keeps the parameter of each opening in order under the
// screen's name. Progress that the map reads while it opens has to be set before openMap or
// openSettledMap.
class MapMenuTest : public orbis::test::MapSceneTest {
protected:
    static bool shown(MapScene* map, const char* name) { return map->getFeatureButton(name) != nullptr; }
    std::string notice(MapScene* map) {
        const auto notices = childrenOf<FunctionOffTipsBox>(map);
        return notices.empty() ? "<none>" : notices.back()->getText();
    }
    // Builds the expected text from the same language string as the game, so the tests do not
    // depend on the wording.
    static std::string tips(int level) {
        return IntTemplate::fill(GameHelper::getLanguageString("function_off_tips_box", "tips", ""), level);
    }
};

TEST_F(MapMenuTest, TheFeatureButtonsOpenWithTheLevels) {
    // The rows stand on both sides of each threshold: tasks between 6 and 7, the ladder between 12
    // and 13, the dream between 16 and 17. The pet house has two ways to open: at 11 it needs the
    // hidden level done, at 12 it is open with that flag off.
    const struct {
        int level;
        bool hideDoneAt11;
        bool tasks, ladder, dream, petHouseOpen;
    } cases[] = {
        {6, false, false, false, false, false}, {7, false, true, false, false, false},
        {11, false, true, false, false, false}, {11, true, true, false, false, true},
        {12, false, true, false, false, true},  {13, false, true, true, false, true},
        {16, false, true, true, false, true},   {17, false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.hideDoneAt11 ? ", hidden level 11 done" : ""));
        openLevels(c.level);
        // The record of level 11 can be null, hence the test; the void casts give both branches
        // one type. False is written too, so row 12 runs with the flag off although the row before
        // it set it.
        record(11) != nullptr ? void(record(11)->m_bHideDone = c.hideDoneAt11) : void();
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(shown(map, "tasks"), c.tasks);
        EXPECT_EQ(shown(map, "ladder"), c.ladder);
        EXPECT_EQ(shown(map, "dream"), c.dream);
        EXPECT_EQ(MapScene::isPetHouseOpen(), c.petHouseOpen);
        // The pet house button exists at every tested level and shows its lock only by its
        // brightness, while the tasks, ladder and dream buttons are null until they open.
        EXPECT_EQ(map->getFeatureButton("pethouse")->isBright(), c.petHouseOpen);
        for (const char* always : {"settings", "friends", "achievements", "pethouse", "shop"}) {
            EXPECT_TRUE(shown(map, always)) << always;
        }
        if (c.ladder) {
            EXPECT_TRUE(map->getFeatureButton("ladder")->isBright());
            EXPECT_EQ(map->getFeatureButton("ladder")->getParent(), map);
        }
        // The parent decides what slides: a child of the menu panel goes away with it when the
        // bars hide, a child of the map does not.
        EXPECT_EQ(map->getFeatureButton("friends")->getParent(), map->getMenuPanel());
        EXPECT_EQ(map->getFeatureButton("settings")->getPosition(), eng::Vec2::ZERO);
    }
}

TEST_F(MapMenuTest, ALockedPetHouseShowsTheNoticeAndAnOpenOneTheHouse) {
    openLevels(11);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tapWidget(map, "PetHouseButton"));
    EXPECT_EQ(notice(map), tips(11));
    // The comparison with tips would also hold if the template dropped its number on both sides,
    // so the 11 is looked for on its own.
    EXPECT_NE(notice(map).find("11"), std::string::npos);
    EXPECT_TRUE(RecordingView::parametersOf("PetScene").empty());

    childrenOf<FunctionOffTipsBox>(map).back()->removeFromParent();
    // The record changes while the map is already open, so the next tap passes only if the lock is
    // judged at the tap and not once when the map is built.
    record(11)->m_bHideDone = true;  // the hidden level of 11 played, won or lost
    advance(1.1);                    // the button's touch pause
    ASSERT_TRUE(tapWidget(map, "PetHouseButton"));
    frames(2);
    EXPECT_EQ(RecordingView::parametersOf("PetScene"), std::vector<std::string>{""});
}

TEST_F(MapMenuTest, TheButtonsOpenTheirScreensOnTheMap) {
    openLevels(20);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(tapWidget(map, "ShopButton"));
    EXPECT_EQ(RecordingView::parametersOf("ShopSystem"), std::vector<std::string>{""});
    ASSERT_TRUE(tapWidget(map, "DreamButton"));
    EXPECT_EQ(RecordingView::parametersOf("DreamEntranceLayer"), std::vector<std::string>{""});
    ASSERT_TRUE(tapWidget(map, "SettingsButton"));
    const auto settings = childrenOf<GameSettingLayer>(map);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->getParameter(), "1");
    EXPECT_EQ(settings[0]->getLocalZOrder(), 10);
    // Asserted before the call, as the next step runs the call-back directly in place of a tap
    // inside the settings.
    ASSERT_TRUE(settings[0]->getMainMenuCallback());
    settings[0]->getMainMenuCallback()(settings[0]);
    frames(2);
    EXPECT_EQ(RecordingView::parametersOf("GameView_MainMenu"), std::vector<std::string>{""});
}

TEST_F(MapMenuTest, TheLadderAnswerOpensOneKeptScreenOrTheConnectionAlert) {
    openLevels(13);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    // The part before the underscore decides: 0 brings the alert and leaves the ladder screen
    // null, 1 opens the ladder.
    app()->postNotify("notify_ladder_data", "0_1700000000", true);
    EXPECT_EQ(map->getLadderScreen(), nullptr);
    const auto alerts = childrenOf<AlertPanel>(map);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getAlertType(), AlertType_NoNetwork);
    EXPECT_EQ(alerts[0]->getLocalZOrder(), 10);

    app()->postNotify("notify_ladder_data", "1_1700000000", true);
    RankingListScene* ladder = map->getLadderScreen();
    ASSERT_NE(ladder, nullptr);
    // Without a refresh the kept screen would still show 7 less than the balance.
    ResComponent::getInstance()->AddMoney(7);
    app()->postNotify("notify_ladder_data", "1_1700000100", true);
    EXPECT_EQ(map->getLadderScreen(), ladder);
    EXPECT_EQ(childrenOf<RankingListScene>(map).size(), 1u);
    // The kept screen was refreshed: it shows the gold added meanwhile.
    EXPECT_EQ(textOf(ladder, "GoldNumLabel"), std::to_string(GameData::getInstance()->getMoney()));
    // Its close call-back lets the next answer open a new one.
    ladder->m_callback(ladder);
    EXPECT_EQ(map->getLadderScreen(), nullptr);
}

TEST_F(MapMenuTest, TheTasksBadgeComesWhenATaskIsDoneAndGoesWhenNoneIsLeftToClaim) {
    openLevels(8);
    std::vector<TaskData*> tasks;
    GameData::getInstance()->getCurrentTaskList(tasks);
    // Two tasks are needed, because the badge must survive the first claim and go only with the
    // second.
    ASSERT_GE(tasks.size(), 2u);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MapScene::badgeOf(map->getFeatureButton("tasks")), nullptr);

    tasks[0]->m_nState = TaskData::kDone;
    tasks[1]->m_nState = TaskData::kDone;
    app()->postNotify("notify_update_task", "", true);
    // The same update is posted twice to cover the case where the badge is already there: a second
    // one stacked on it could be left over when the last check expects null.
    app()->postNotify("notify_update_task", "", true);
    eng::Sprite* badge = MapScene::badgeOf(map->getFeatureButton("tasks"));
    ASSERT_NE(badge, nullptr);
    const eng::Size size = map->getFeatureButton("tasks")->getContentSize();
    // The badge sits 15 in from the right and top edges: on a button of 100 by 90 that would be
    // (85, 75).
    EXPECT_EQ(badge->getPosition(), eng::Vec2(size.width - 15.0f, size.height - 15.0f));

    ASSERT_TRUE(tapWidget(map, "TasksButton"));
    const auto windows = childrenOf<TaskLayer>(map);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_TRUE(windows[0]->m_callback);
    tasks[0]->m_nState = TaskData::kRewardTaken;  // one still to claim
    // The call-back makes the map look at the tasks again. Task 1 is still done and unclaimed, so
    // the badge stays. The same window is called once more below, so it has to outlive this call.
    windows[0]->m_callback(windows[0]);
    EXPECT_NE(MapScene::badgeOf(map->getFeatureButton("tasks")), nullptr);
    tasks[1]->m_nState = TaskData::kRewardTaken;
    windows[0]->m_callback(windows[0]);
    EXPECT_EQ(MapScene::badgeOf(map->getFeatureButton("tasks")), nullptr);
}

TEST_F(MapMenuTest, HidingTheBarsSlidesTheTopBarAndThePanelAwayButNotTheSideButtons) {
    openLevels(20);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    const eng::Vec2 shop = map->getFeatureButton("shop")->getPosition();
    const eng::Vec2 settings = map->getFeatureButton("settings")->getPosition();
    const eng::Vec2 panel = map->getMenuPanel()->getPosition();
    const eng::Vec2 bar = map->getTopBar()->getPosition();
    app()->postNotify("notify_map_bar_hide", "", true);
    advance(1.0);
    EXPECT_FALSE(map->getTopBar()->isVisible());
    EXPECT_FALSE(map->getMenuPanel()->isVisible());
    EXPECT_EQ(map->getFeatureButton("shop")->getPosition(), shop);
    EXPECT_EQ(map->getFeatureButton("settings")->getPosition(), settings);

    app()->postNotify("notify_map_bar_show", "", true);
    // Checked with no frame in between: the bars turn visible at the start of the slide in, but
    // invisible only by the end of the slide out.
    EXPECT_TRUE(map->getTopBar()->isVisible());
    EXPECT_TRUE(map->getMenuPanel()->isVisible());
    advance(1.0);
    EXPECT_EQ(map->getMenuPanel()->getPosition(), panel);
    EXPECT_EQ(map->getTopBar()->getPosition(), bar);
    EXPECT_EQ(map->getFeatureButton("shop")->getPosition(), shop);
}

TEST_F(MapMenuTest, TheBackKeyClosesTheTopDialogElseOpensTheSettingsButNotDuringAGuide) {
    // With the real dialog registered, the tap puts a child on the map that can answer the back
    // key. It has to be registered before the tap that opens it.
    Vesk_Mgr_DynamicView::registerType<GameView_LevelInfo>();
    openLevels(5);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    tapLevel(map, 3);
    advance(0.5);
    ASSERT_EQ(childrenOf<GameView_LevelInfo>(map).size(), 1u);
    pressBack();
    advance(1.0);
    EXPECT_TRUE(childrenOf<GameView_LevelInfo>(map).empty()) << "the dialog closed itself";
    // One press does one thing: the dialog uses it up and the settings must not open as well.
    EXPECT_TRUE(childrenOf<GameSettingLayer>(map).empty());

    GameData::getInstance()->m_bGuideRunning = true;
    pressBack();
    EXPECT_TRUE(childrenOf<GameSettingLayer>(map).empty());
    GameData::getInstance()->m_bGuideRunning = false;

    pressBack();
    const auto settings = childrenOf<GameSettingLayer>(map);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->getParameter(), "1");
    EXPECT_TRUE(settings[0]->getMainMenuCallback());
    EXPECT_FALSE(settings[0]->getActivityTabCallback()) << "no badge call-back from the back key";
}

TEST_F(MapMenuTest, TheEndOfAHiddenLevelAsksForARatingWhenTheBackendAllowsIt) {
    openLevels(12);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    GameData::getInstance()->m_nRateOpen = 0;
    app()->postNotify("notify_hide_level_finish", "", true);
    // Longer than the 0.3 s delay of the allowed case, so an empty layer here means refused and
    // not merely late.
    advance(0.5);
    EXPECT_TRUE(childrenOf<RatePanel>(gameLayer()).empty());

    GameData::getInstance()->m_nRateOpen = 1;
    app()->postNotify("notify_hide_level_finish", "", true);
    // 0.25 s and then 0.1 s more put the checks at 0.25 and 0.35, on both sides of the delay.
    advance(0.25);
    EXPECT_TRUE(childrenOf<RatePanel>(gameLayer()).empty()) << "0.3 s later";
    advance(0.1);
    EXPECT_EQ(childrenOf<RatePanel>(gameLayer()).size(), 1u);
}

TEST_F(MapMenuTest, AGuideDueOnTheMapStartsBeforeTheTappedLevelOpens) {
    openLevels(6);
    GameData* data = GameData::getInstance();
    data->clearGuideData();
    // Guide 27 is left out of the finished ones, and it is the one expected to start at the tap.
    for (int id : {2, 6, 11, 16, 17, 19, 23, 26, 28, 29}) {
        data->setGuideIndex(id);
    }
    // The overlay reads the finished list again (before the map listens).
    app()->postNotify("notify_get_overwrite_checkpoint", "", true);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    tapLevel(map, 3);
    EXPECT_EQ(runningGuide(), 27);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty());
    EXPECT_TRUE(map->isTouchEnabledOnMap());
    // The guide points at the pet house.
    EXPECT_GT(map->getGuideRect("map_pet_store").size.width, 0.0f);
}

// The unlock of level 8 after level 7 was won for the first time, measured
// from the head icon's start.
TEST_F(MapMenuTest, TheUnlockOfANewLevelMovesTheHeadOpensTheButtonThenItsDialog) {
    openLevels(7);
    winFirstTime(7);
    GameData::getInstance()->setCurUnderwayLevelId(7);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isUnlockPending());
    EXPECT_FALSE(map->isTouchEnabledOnMap());
    EXPECT_FALSE(button(map, 8)->isUnlocked());
    EXPECT_FALSE(map->getLevelMarker()->isVisible());
    const eng::Vec2 seven = button(map, 7)->getPosition();
    const eng::Vec2 eight = button(map, 8)->getPosition();
    EXPECT_EQ(map->getHeadIcon()->getPosition(), seven + eng::Vec2(0.0f, 100.0f));

    ASSERT_TRUE(runUntil([&] { return map->getHeadIcon()->getPosition() != seven + eng::Vec2(0.0f, 100.0f); }));
    // The loop stops after the first frame in which the head has moved, so the start lies one
    // frame back.
    const double start = elapsed() - kFrame;
    EXPECT_LT(start, 1.0) << "after the panel's slide";
    // Both flags, the map's and the component's, are down as soon as the head moves, well before
    // the button opens.
    EXPECT_FALSE(map->isUnlockPending());
    EXPECT_FALSE(LevelComponent::getInstance()->isUnlockPending());
    // Goes to a time counted from the start, not from the last check, so the waits do not add up
    // their errors: at(0.95) after at(0.52) advances about 0.43 s. The times have to rise from
    // call to call.
    const auto at = [&](double seconds) { advance(start + seconds - elapsed()); };

    at(0.52);
    EXPECT_EQ(map->getHeadIcon()->getPosition(), eight + eng::Vec2(0.0f, 100.0f));
    at(0.95);
    // Together with the next check this holds the opening of the button between 0.95 and 1.03 s.
    EXPECT_FALSE(button(map, 8)->isUnlocked());
    at(1.03);
    EXPECT_TRUE(button(map, 8)->isUnlocked());
    EXPECT_EQ(effectPlays("fx_7"), 1);
    ASSERT_NE(map->getUnlockEffect(), nullptr);
    EXPECT_EQ(map->getUnlockEffect()->getParent(), button(map, 8));
    // Taps are blocked meanwhile.
    tapLevel(map, 3);
    at(2.0);
    EXPECT_EQ(map->getUnlockEffect(), nullptr);
    EXPECT_TRUE(map->getLevelMarker()->isVisible());
    EXPECT_EQ(map->getLevelMarker()->getPosition(), eight + eng::Vec2(0.0f, 5.0f));
    at(2.32);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty());
    at(2.38);
    // The list holds only "8", which also proves that the tap on level 3 during the effect was
    // dropped and not kept for later.
    EXPECT_EQ(RecordingView::parametersOf("GameView_LevelInfo"), std::vector<std::string>{"8"});
    // The map's touch is on again here, yet the tap that follows opens nothing. The block on level
    // taps outlasts this flag and is over by 2.5 s.
    EXPECT_TRUE(map->isTouchEnabledOnMap());
    tapLevel(map, 3);
    at(2.42);
    EXPECT_EQ(RecordingView::parametersOf("GameView_LevelInfo").size(), 1u) << "still blocked";
    at(2.5);
    tapLevel(map, 3);
    EXPECT_EQ(RecordingView::parametersOf("GameView_LevelInfo"), (std::vector<std::string>{"8", "3"}));
}

TEST_F(MapMenuTest, TheUnlockOfLevelThirtyOneThawsThePetBeforeItsDialog) {
    openLevels(30);
    winFirstTime(30);
    GameData::getInstance()->setCurUnderwayLevelId(30);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    PetNode* pet = map->getLevelPet();
    ASSERT_NE(pet, nullptr);
    EXPECT_TRUE(pet->isFrozen());
    ASSERT_TRUE(runUntil([&] { return map->getLevelBlocker() != nullptr; }));
    // The blocker's appearance is the zero point for the times of the pet show.
    const double finish = elapsed();
    EXPECT_EQ(map->getLevelBlocker()->getParent(), map);
    EXPECT_EQ(map->getLevelBlocker()->getLocalZOrder(), 100);
    advance(1.05);
    EXPECT_FLOAT_EQ(pet->getScale(), 1.8f) << "portrait";
    EXPECT_TRUE(pet->getPetNodeData().owned) << "shown as owned: it thaws";
    EXPECT_FLOAT_EQ(pet->getPositionX(), map->getMapLayer()->getContentSize().width / 2.0f - 50.0f);
    // The target is 6.25 s after the blocker came; 1.05 s have passed, so this advances about 5.2
    // s. The dialog must then come within the next 0.15 s.
    advance(finish + 1.0 + 5.0 + 0.25 - elapsed());
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty());
    advance(0.15);
    EXPECT_EQ(RecordingView::parametersOf("GameView_LevelInfo"), std::vector<std::string>{"31"});
    EXPECT_EQ(map->getLevelPet(), nullptr);
    EXPECT_EQ(map->getLevelBlocker(), nullptr) << "the blocker does not cover the dialog";
}

TEST_F(MapMenuTest, TheDecorationsComeFromTheSampleFileAndABrokenFileAddsNone) {
    openLevels(3);
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getDecorations().size(), 7u) << "the unknown armature gives none";
    EXPECT_EQ(map->getDecorations()[0]->getPosition(), eng::Vec2(110.0f, 420.0f));
    EXPECT_EQ(map->getDecorations()[0]->getParent(), map->getMapLayer());
    EXPECT_TRUE(logLines("initBgAni").empty());

    // The first text never closes its map tag and gives nothing at all. In the second, the Ani
    // with only an x is dropped with one log line and its neighbours stay, which makes 2. The Deco
    // entry counts although its tags are x, b and c: its values are taken by their place, not by
    // their tag names.
    const struct {
        const char* text;
        size_t decorations;
        const char* logged;
    } files[] = {
        {"<map><Ani><x>1</x>", 0, "initBgAni errorid: "},
        {"<map><Ani><x>5</x><y>6</y><n>map_ani1</n></Ani><Ani><x>7</x></Ani>"
         "<Deco><x>oops</x><b>9</b><c>map_ani2</c></Deco></map>",
         2, "lacks its x, y and name"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.text);
        // Cleared for each file, so that the count of one line below cannot include lines of the
        // case before.
        log().clear();
        writeFile(MapScene::kDecorationFile, f.text);
        map = openMap();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->getDecorations().size(), f.decorations);
        EXPECT_EQ(logLines(f.logged).size(), 1u);
    }
    // Reads the map of the last row, where entry 1 is the Deco with "oops" as x and 9 as y. A row
    // added after it would change what this checks.
    EXPECT_EQ(map->getDecorations()[1]->getPosition(), eng::Vec2(0.0f, 9.0f)) << "text that is no number reads 0";
}

}  // namespace
