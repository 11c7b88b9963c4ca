// The level-start dialog on a running game: the parameter forms, the star
// effects and their times, the goal area, Play with and without lives in
// both forms, the ways of closing (by form and orientation, the back key,
// the quit request, one closing only), the pet choice and guide 19, the
// guides on entry, and the size changes.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "object/RefPtr.h"
#include "MapScreenTest.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "UI/GameHelper.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

using orbis::test::RecordingView;

// The guides are finished and there are lives in hand, so that by default no guide starts over the
// dialog and Play is not refused. A test about guides or lives has to undo this itself.
class LevelInfoTest : public orbis::test::MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        openLevels(30, 3);
        finishScreenGuides();
        setLives(5, 0);
    }
    // The dialog as the map adds it; its entrance has run.
    GameView_LevelInfo* open(const std::string& parameter, double settle = 0.5) {
        GameView_LevelInfo* dialog = GameView_LevelInfo::createMe(parameter);
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            home()->addChild(dialog, 10);
            advance(settle);
        }
        return dialog;
    }
    bool inHome(eng::Node* node) const { return node->getParent() == home(); }
    // False both for a place without an effect and for an effect that is stopped. A test that
    // needs to tell them apart also checks getStarEffect().
    static bool starPlaying(GameView_LevelInfo* dialog, int place) {
        auto* star = dynamic_cast<eng::Armature*>(dialog->getStarEffect(place));
        return star != nullptr && star->getAnimation()->isPlaying();
    }
};

// What counts is the number before a comma: its size is the level, and a minus sign means a retry
// from the play scene and not the map. An empty parameter means the current level, opened from the
// map, and reports no boss even though level 21 has one. Text that is no number gives level 0.
TEST_F(LevelInfoTest, TheParameterSaysTheLevelAndWhoOpenedTheDialog) {
    openLevels(21, 3);  // the current level 21 has a boss
    const struct {
        const char* parameter;
        int level;
        bool fromMap;
        int boss;
    } cases[] = {
        {"7", 7, true, 0}, {"-7", 7, false, 0}, {"7,3", 7, true, 0},  {"-7,3", 7, false, 0},
        {"", 21, true, 0}, {"21", 21, true, 1}, {"abc", 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("parameter \"") + c.parameter + "\"");
        bus().clear();
        // Made but not added to the map, which shows that the bar is hidden by the building of the
        // dialog and not by its entry.
        GameView_LevelInfo* dialog = GameView_LevelInfo::createMe(c.parameter);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getViewType(), "GameView_LevelInfo");
        EXPECT_EQ(dialog->getParameter(), c.parameter);
        EXPECT_EQ(dialog->getLevel(), c.level);
        EXPECT_EQ(dialog->isOpenedFromMap(), c.fromMap);
        EXPECT_EQ(dialog->getBossId(), c.boss);
        // Every build hides the map's bar at once.
        ASSERT_EQ(bus().count("notify_map_bar_hide"), 1u);
        EXPECT_TRUE(bus().postsOf("notify_map_bar_hide")[0].immediate);
    }
    // Only level 0 has no record.
    EXPECT_EQ(logLines("-----------获取数据失败").size(), 1u);
}

TEST_F(LevelInfoTest, TheTitleHoldsTheLevelNumber) {
    GameView_LevelInfo* dialog = open("7");
    EXPECT_EQ(textOf(dialog, "Level"), "Level 7");
    EXPECT_EQ(textOf(dialog, "Play"), "Play");
    EXPECT_EQ(textOf(dialog, "txtRequired"), "Goal");
}

// The title's text can come from a download, so it must not be used as a printf format: a stray %s
// or %n would read or write memory that was never passed. Just %d and %% are replaced; the other
// marks stay as they are.
TEST_F(LevelInfoTest, ADownloadedTitleIsFilledNotFormattedAndHeldTo63Bytes) {
    Abs_Vesk_GameModel* model = Vesk_App::getInstance()->getModel();
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {"%s level %d at 100%% %n", "%s level 7 at 100% %n"},
        // 20 three-byte characters and the number: cut before the
        // character that would pass 63 bytes.
        {"关关关关关关关关关关关关关关关关关关关关%d", "关关关关关关关关关关关关关关关关关关关关7"},
        {"关关关关关关关关关关关关关关关关关关关关关%d", "关关关关关关关关关关关关关关关关关关关关关"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The key is the section and the entry name joined without a separator. It has to be
        // replaced before the dialog is opened, because the title is read from it then.
        model->m_map_StringRes["ordinary_level_entrance" + std::string("title_1")] = {c.text};
        GameView_LevelInfo* dialog = open("7");
        // 20 characters take 60 bytes and the digit makes 61, which fits. 21 characters take 63,
        // so the digit would be byte 64 and is left out. The cut never falls inside a character.
        EXPECT_EQ(textOf(dialog, "Level"), c.title);
        EXPECT_LE(textOf(dialog, "Level").size(), GameView_LevelInfo::kTitleBytes);
        dialog->removeFromParent();
    }
}

TEST_F(LevelInfoTest, EachStarWonHasAnEffectThatStartsAtItsOwnTime) {
    const struct {
        int stars;
        std::vector<bool> placed;
    } cases[] = {{0, {false, false, false}}, {2, {true, true, false}}, {3, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        // Set before the dialog is made, since the effects are created for the stars in the record
        // at that moment.
        record(7)->m_nStars = c.stars;
        // No settling time, so the effects are seen before the first of them is due.
        GameView_LevelInfo* dialog = open("7", 0.0);
        for (int place = 1; place <= 3; ++place) {
            // Places count from 1, the table from 0.
            EXPECT_EQ(dialog->getStarEffect(place) != nullptr, c.placed[place - 1]) << "place " << place;
            EXPECT_FALSE(starPlaying(dialog, place)) << "stopped at once, place " << place;
        }
        dialog->removeFromParent();
    }
}

TEST_F(LevelInfoTest, TheStarEffectsStartHalfASecondApart) {
    record(7)->m_nStars = 2;
    // Later steps are worked out from this moment and not from one another. advance() may run
    // slightly over the time asked for, and adding up such steps would use up the margin of 0.02 s
    // around the start times.
    const double opened = elapsed();
    GameView_LevelInfo* dialog = open("7", 0.45);
    EXPECT_FALSE(starPlaying(dialog, 1));
    // The first effect is due at 0.5 s and the second at 1.0 s. The test looks at 0.45, 0.52 and
    // 1.02 s, close on either side of the first and just after the second.
    advance(opened + 0.52 - elapsed());
    EXPECT_TRUE(starPlaying(dialog, 1));
    EXPECT_FALSE(starPlaying(dialog, 2));
    advance(opened + 1.02 - elapsed());
    EXPECT_TRUE(starPlaying(dialog, 2));
    // Goes past 1.5 s, when a third effect would start, to see that two stars leave the third
    // place empty.
    advance(1.0);
    EXPECT_EQ(dialog->getStarEffect(3), nullptr);
    ASSERT_NE(dialog->getStarEffect(1), nullptr);
    EXPECT_FLOAT_EQ(dialog->getStarEffect(1)->getRotation(), -20.0f);
    EXPECT_FLOAT_EQ(dialog->getStarEffect(1)->getScale(), 0.9f);
    EXPECT_EQ(dialog->getStarEffect(1)->getPosition(), eng::Vec2(61.0f, 62.0f));
    EXPECT_EQ(dialog->getStarEffect(2)->getPosition(), eng::Vec2(70.0f, 65.0f));
}

// A resource update whose star animation file holds no star: the dialog
// opens and plays without the effect, and the missing armature is logged.
TEST_F(LevelInfoTest, WithoutTheStarAnimationTheDialogOpensWithoutItsEffects) {
    // The manager keeps files it has already loaded. Without removing the entry first, the empty
    // file written next would not be read.
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(GameView_LevelInfo::kStarArmatureFile);
    // Valid JSON with empty lists: the file itself loads, and it is the armature inside it that
    // cannot be found.
    writeFile(GameView_LevelInfo::kStarArmatureFile, R"({"armature_data": [], "animation_data": []})");
    record(7)->m_nStars = 3;
    log().clear();
    // 2.0 s passes the start times of all three stars, so starting an effect that does not exist
    // is tried as well.
    GameView_LevelInfo* dialog = open("7", 2.0);
    ASSERT_NE(dialog, nullptr);
    for (int place = 1; place <= 3; ++place) {
        EXPECT_EQ(dialog->getStarEffect(place), nullptr) << "place " << place;
    }
    EXPECT_THAT(logLines(GameView_LevelInfo::kStarArmature), testing::Not(testing::IsEmpty()));
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    advance(1.0);
    EXPECT_EQ(RecordingView::parametersOf("GameView_Play"), std::vector<std::string>{"7"});
    // The manager is shared by the whole test run, so the empty entry must not stay behind for the
    // tests that follow.
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(GameView_LevelInfo::kStarArmatureFile);
}

TEST_F(LevelInfoTest, TheGoalAreaShowsTheScoreTheFirstItemGoalOrTheBoss) {
    // Level 1: a score goal; level 18: three item goals; level 21: a boss.
    GameModel_GoalInfo items;
    // These checks make sure that the sample levels still have the kinds of goal the test is
    // about, before the dialogs are compared with them.
    ASSERT_EQ(GameModel_Chessboard::getCheckInfo(18, items), 4);
    ASSERT_EQ(items.m_vItemGoals.size(), 3u);
    GameModel_GoalInfo score;
    GameModel_Chessboard::getCheckInfo(1, score);
    ASSERT_EQ(score.m_nKind, 0);

    GameView_LevelInfo* scoreDialog = open("1");
    EXPECT_TRUE(isShown(scoreDialog, "ScoreLevelLayer"));
    EXPECT_FALSE(isShown(scoreDialog, "CollectItemsLevelLayer"));
    auto* scoreNum = dynamic_cast<eng::ui::TextBMFont*>(widget(scoreDialog, "ScoreNum"));
    ASSERT_NE(scoreNum, nullptr);
    // The expected number comes from the level's data and not from a literal, so the sample's
    // target score may change without breaking the test.
    EXPECT_EQ(scoreNum->getString(), std::to_string(score.m_nTargetScore));
    EXPECT_EQ(textOf(scoreDialog, "Score"), "Target score");
    scoreDialog->removeFromParent();

    GameView_LevelInfo* itemDialog = open("18");
    EXPECT_TRUE(isShown(itemDialog, "CollectItemsLevelLayer"));
    EXPECT_FALSE(isShown(itemDialog, "ScoreLevelLayer"));
    EXPECT_EQ(textOf(itemDialog, "CollectCake"), GameHelper::getCollectInfoString(items.m_vItemGoals[0].m_nType));
    EXPECT_NE(textOf(itemDialog, "CollectCake"), "") << "the goal is described";
    // One icon (the first goal's) beside the description box.
    eng::ui::Widget* panel = widget(itemDialog, "CollectItemsLevelLayer");
    ASSERT_NE(panel, nullptr);
    // The level has three item goals, yet the panel holds two children: the icon and the box.
    // Further icons would raise the count.
    EXPECT_EQ(panel->getChildrenCount(), 2);
    itemDialog->removeFromParent();

    GameView_LevelInfo* bossDialog = open("21");
    EXPECT_FALSE(isShown(bossDialog, "txtRequired"));
    EXPECT_FALSE(isShown(bossDialog, "ScoreLevelLayer"));
    EXPECT_FALSE(isShown(bossDialog, "CollectItemsLevelLayer"));
    int bossPictures = 0;
    for (eng::Node* child : bossDialog->getContentLayer()->getChildren()) {
        // The boss's picture is found by its scale, compared exactly, because the test has no name
        // to look it up by. Another sprite at 0.9 in the content layer would be counted too, and
        // the count of 1 below would fail.
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite != nullptr && sprite->getScale() == 0.9f) {
            ++bossPictures;
            const eng::Size& box = bossDialog->getContentLayer()->getContentSize();
            // Centred in the box and 45 units lower.
            EXPECT_EQ(sprite->getPosition(), eng::Vec2(box.width / 2.0f, box.height / 2.0f - 45.0f));
        }
    }
    EXPECT_EQ(bossPictures, 1);
}

TEST_F(LevelInfoTest, WithoutALifePlayOpensTheBuyLivesDialogBesideTheDialog) {
    setLives(0, 600);
    for (const char* parameter : {"7", "-7"}) {
        SCOPED_TRACE(parameter);
        // The journal keeps earlier openings, so it is emptied for each form; otherwise the second
        // round would find two entries.
        RecordingView::clearJournal();
        GameView_LevelInfo* dialog = open(parameter);
        ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
        // The new view is looked for after two frames, not directly after the tap.
        frames(2);
        EXPECT_THAT(RecordingView::parametersOf("GameView_BuyLifes"), testing::ElementsAre("0"));
        RecordingView* buy = RecordingView::findLive("GameView_BuyLifes");
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->getParent(), home());
        EXPECT_EQ(buy->getLocalZOrder(), dialog->getLocalZOrder());
        EXPECT_TRUE(inHome(dialog)) << "the dialog stays";
        // Play must stay usable, so that the player can press it again once lives have been
        // bought.
        EXPECT_TRUE(dialog->getPlayButton()->isEnabled());
        EXPECT_TRUE(RecordingView::parametersOf("GameView_Play").empty());
        // Removed along with the dialog so that findLive() cannot return this round's view in the
        // next one.
        buy->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(LevelInfoTest, FromTheMapPlayDisablesItselfAndStartsTheLevel) {
    setLives(1, 600);
    GameView_LevelInfo* dialog = open("7");
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    // Checked right after the tap, before any frame has run: the button must be off at once, or a
    // quick second tap could start the level twice.
    EXPECT_FALSE(dialog->getPlayButton()->isEnabled());
    EXPECT_EQ(GameData::getInstance()->getCurrentLife(), 1) << "the dialog takes no life";
    // This notification belongs to the retry form; from the map, the play view is opened instead.
    EXPECT_EQ(bus().count("notify_chessboard_end_play_continue"), 0u);
    frames(2);
    EXPECT_THAT(RecordingView::parametersOf("GameView_Play"), testing::ElementsAre("7"));
}

TEST_F(LevelInfoTest, OnARetryPlayQueuesTheRestartAndRemovesTheDialog) {
    setLives(1, 600);
    GameView_LevelInfo* dialog = open("-7");
    // The tap itself takes the dialog off the map, and without this reference the getParent()
    // check would read a deleted object.
    dialog->retain();
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    const auto posts = bus().postsOf("notify_chessboard_end_play_continue");
    ASSERT_EQ(posts.size(), 1u);
    // The level is sent without the minus sign of the parameter "-7".
    EXPECT_EQ(posts[0].payload, "7");
    // Queued and not immediate, so the restart is not run from inside the tap that is still
    // removing the dialog.
    EXPECT_FALSE(posts[0].immediate);
    dialog->release();
    frames(2);
    // On a retry the play scene is already there, so no second one may be opened.
    EXPECT_TRUE(RecordingView::parametersOf("GameView_Play").empty());
}

TEST_F(LevelInfoTest, ClosingSlidesTheFriendsPanelByTheWayAndThenRunsTheCloseAction) {
    enum How { CloseButton, BackKey, Quit };
    const struct {
        const char* what;
        const char* parameter;
        bool landscape;
        How how;
        bool downwards;
    } cases[] = {
        {"Close, portrait, map", "7", false, CloseButton, true},
        {"Close, landscape, map", "7", true, CloseButton, false},
        {"back key, landscape, retry", "-7", true, BackKey, true},
        {"quit request, landscape, map", "7", true, Quit, true},
        {"Close, portrait, retry", "-7", false, CloseButton, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bus().clear();
        RecordingView::clearJournal();
        GameView_LevelInfo* dialog = open(c.parameter);
        if (c.landscape) {
            dialog->changeSize(1136.0f, 639.0f, true, 1.0f);
        }
        // Read after the size change, because the sideways exit is measured against the width the
        // dialog has now.
        const eng::Size size = dialog->getContentSize();
        // Closing from the map removes the dialog, and its parent is still read afterwards.
        dialog->retain();
        switch (c.how) {
        case CloseButton:
            ASSERT_TRUE(tapWidget(dialog, "btnClose"));
            break;
        case BackKey:
            dialog->onKeyBack();
            break;
        case Quit:
            dialog->doQuitEvent();
            break;
        }
        // By 0.37 s the panel has finished its slide, but the close action has not been checked
        // yet; that comes 0.3 s later.
        advance(0.37);
        eng::Node* panel = dialog->getFriendsPanel();
        const eng::Vec2 at = panel->getPosition();
        if (c.downwards) {
            EXPECT_LT(at.y, 0.0f);
        } else {
            // A sideways exit ends with the panel's left side on the dialog's right edge, x = 1136
            // in landscape, and without any drop below the bottom.
            EXPECT_FLOAT_EQ(at.x, size.width);
            EXPECT_GE(at.y, 0.0f);
        }
        advance(0.3);
        const bool fromMap = c.parameter[0] != '-';
        if (fromMap) {
            // From the map, closing shows the bar again and removes the dialog. On a retry there
            // is no map underneath, so the map scene is opened with an empty parameter and the bar
            // is not asked for.
            ASSERT_EQ(bus().count("notify_map_bar_show"), 1u);
            EXPECT_TRUE(bus().postsOf("notify_map_bar_show")[0].immediate);
            EXPECT_EQ(dialog->getParent(), nullptr);
            EXPECT_TRUE(RecordingView::parametersOf("MapScene").empty());
        } else {
            EXPECT_EQ(bus().count("notify_map_bar_show"), 0u);
            frames(2);
            EXPECT_THAT(RecordingView::parametersOf("MapScene"), testing::ElementsAre(""));
        }
        dialog->release();
        if (!fromMap) {
            return;  // the content is the map's stand-in now
        }
    }
}

TEST_F(LevelInfoTest, TheBackKeyWaitsForARunningGuideButTheQuitRequestDoesNot) {
    GameView_LevelInfo* dialog = open("-7");
    GameData::getInstance()->m_bGuideRunning = true;
    dialog->onKeyBack();
    // Longer than the whole exit, so a closing that had merely been delayed would show.
    advance(1.0);
    EXPECT_TRUE(inHome(dialog));
    EXPECT_FALSE(dialog->isClosing());
    // The quit request does not look at the running guide, so the same dialog begins to close with
    // the flag still set.
    dialog->doQuitEvent();
    EXPECT_TRUE(dialog->isClosing());
    // GameData is a single shared object; a flag left set would hold back the back key in later
    // tests.
    GameData::getInstance()->m_bGuideRunning = false;
}

TEST_F(LevelInfoTest, ADialogClosesOnceWhateverIsTappedDuringItsExit) {
    GameView_LevelInfo* dialog = open("7");
    dialog->retain();
    ASSERT_TRUE(tapWidget(dialog, "btnClose"));
    // Still inside the exit, which is when the requests below must have no effect.
    advance(0.1);
    dialog->doQuitEvent();
    dialog->onKeyBack();
    // The tap reaches the button, but a closing dialog must not start the level as well.
    ASSERT_TRUE(tapWidget(dialog, "btnPlay"));
    // A size change during the exit keeps the close action.
    dialog->changeSize(639.0f, 1136.0f, false, 1.0f);
    advance(1.0);
    // One notification after four attempts to leave shows that the close action ran a single time,
    // and that the size change did not cancel it.
    EXPECT_EQ(bus().count("notify_map_bar_show"), 1u);
    EXPECT_EQ(dialog->getParent(), nullptr);
    frames(2);
    EXPECT_TRUE(RecordingView::parametersOf("GameView_Play").empty());
    dialog->release();
}

TEST_F(LevelInfoTest, ThePetChoiceMakesThePetCurrentAndTriesGuide19) {
    openLevels(6);  // guide 19 is for the player at level 6
    // The common setup finished the guides, so they are cleared here. Guides 2 and 17 are then
    // finished again because they start on the dialog's entry, at levels 1 and 6, and would get in
    // before guide 19.
    GameData::getInstance()->clearGuideData();
    // Guide 18 belongs to the choose-pet dialog itself.
    finishGuides({2, 17, 18});
    PetComponent::getInstance()->addNewPet(2);
    // Either way is accepted: the call may report no change when pet 1 is the current one already.
    ASSERT_TRUE(GameData::getInstance()->setCurrentPet(1) || GameData::getInstance()->getCurrentPetData()->m_nId == 1);
    GameView_LevelInfo* dialog = open("5");
    ASSERT_NE(dialog->getPetFigure(), nullptr);
    EXPECT_EQ(dialog->getPetFigure()->getPetId(), 1);
    ASSERT_NE(dialog->getPetFigure()->getArmature(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getPetFigure()->getArmature()->getScale(), 0.7f);
    // The figure's hit area opens the choice beside the dialog.
    eng::ui::Button* hit = dialog->getPetFigure()->getHitButton();
    ASSERT_NE(hit, nullptr);
    // The hit button belongs to the pet figure and is tapped by position: its centre is converted
    // to world coordinates.
    tapAt(hit->convertToWorldSpace(eng::Vec2(hit->getContentSize().width / 2, hit->getContentSize().height / 2)));
    auto dialogs = childrenOf<SelectPetLayer>(home());
    ASSERT_EQ(dialogs.size(), 1u);
    // Confirming removes the choice, and its parent is still checked after that.
    eng::RefPtr<SelectPetLayer> choice(dialogs[0]);
    EXPECT_EQ(choice->getParameter(), "1");
    EXPECT_EQ(choice->getLocalZOrder(), dialog->getLocalZOrder());
    advance(0.5);
    // Opening the choice must not start guide 19 yet; it waits for the confirmed choice.
    EXPECT_EQ(runningGuide(), 0);
    choice->choose(2);
    ASSERT_TRUE(tapWidget(choice.get(), "OkButton"));
    advance(0.5);
    EXPECT_EQ(choice->getParent(), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 2);
    // The figure in the dialog has to follow the choice, not just the stored current pet.
    EXPECT_EQ(dialog->getPetFigure()->getPetId(), 2);
    EXPECT_EQ(runningGuide(), 19);
}

TEST_F(LevelInfoTest, AChoiceConfirmedAfterTheDialogWentStillMakesThePetCurrent) {
    PetComponent::getInstance()->addNewPet(2);
    GameData::getInstance()->setCurrentPet(1);
    GameView_LevelInfo* dialog = open("5");
    eng::ui::Button* hit = dialog->getPetFigure()->getHitButton();
    tapAt(hit->convertToWorldSpace(eng::Vec2(hit->getContentSize().width / 2, hit->getContentSize().height / 2)));
    auto dialogs = childrenOf<SelectPetLayer>(home());
    ASSERT_EQ(dialogs.size(), 1u);
    eng::RefPtr<SelectPetLayer> choice(dialogs[0]);
    // The dialog goes while its choice is still open. Confirming must then work without the
    // dialog, so the choice may not reach for it unless it still exists.
    dialog->removeFromParent();
    frames(2);
    choice->choose(2);
    ASSERT_TRUE(tapWidget(choice.get(), "OkButton"));
    advance(0.6);
    // The pet is stored as current even though there is no figure left to update.
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 2);
}

TEST_F(LevelInfoTest, TheEntryGuidesStartOnceTheDialogHasComeIn) {
    const struct {
        int currentLevel;
        int guide;
    } cases[] = {{1, 2}, {6, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE("guide " + std::to_string(c.guide));
        // Guides finished by the setup, or by the case before, would not start again, so the data
        // is cleared before each level is opened.
        GameData::getInstance()->clearGuideData();
        Vesk_App::getInstance()->postNotify("notify_get_overwrite_checkpoint", "", true);
        openLevels(c.currentLevel);
        // 0.4 s is just before the end of the entrance and 0.5 s just after it. A guide started
        // earlier would point at a button that is still moving.
        GameView_LevelInfo* dialog = open(std::to_string(c.currentLevel), 0.4);
        EXPECT_EQ(runningGuide(), 0);
        advance(0.1);
        EXPECT_EQ(runningGuide(), c.guide);
        dialog->removeFromParent();
        frames(2);
    }
}

TEST_F(LevelInfoTest, TheGuideRectanglesAreThePlayButtonAndThePet) {
    GameView_LevelInfo* dialog = open("7");
    const eng::Rect play = dialog->getGuideRect("levelinfo_play");
    EXPECT_GT(play.size.width, 0.0f);
    // The button's centre is converted to world coordinates, so the guide rectangle must be in
    // world coordinates too.
    EXPECT_TRUE(play.containsPoint(dialog->getPlayButton()->convertToWorldSpace(eng::Vec2(
        dialog->getPlayButton()->getContentSize().width / 2, dialog->getPlayButton()->getContentSize().height / 2))));
    EXPECT_GT(dialog->getGuideRect("levelinfo_pet").size.width, 0.0f);
    // An unknown name gives an empty rectangle, not an error.
    EXPECT_EQ(dialog->getGuideRect("other"), eng::Rect());
}

TEST_F(LevelInfoTest, SizeChangesPlaceTheBoxAndTheFriendsPanel) {
    GameView_LevelInfo* dialog = open("7");
    eng::Node* content = dialog->getContentLayer();
    eng::Node* panel = dialog->getFriendsPanel();
    const float boxHeight = content->getContentSize().height;
    // The scale below is expected because the box is higher than 0.9 × 639 = 575.1 units. With a
    // lower box the landscape check would expect the wrong value, so the test stops here.
    ASSERT_GT(boxHeight / 639.0f, 0.9f) << "the sample box is taller than 90 % of a landscape phone";

    dialog->changeSize(1136.0f, 639.0f, true, 1.0f);
    EXPECT_EQ(content->getPosition(), eng::Vec2(568.0f, 319.5f));
    EXPECT_FLOAT_EQ(content->getScale(), 0.9f * 639.0f / boxHeight);
    EXPECT_EQ(panel->getContentSize(), eng::Size(280.0f, 650.0f));
    // The upright panel is 650 high, so s = 575.1 / 650, about 0.885. Its width becomes about
    // 247.7, which puts x near 888.3, flush with the right edge, and y at (639 - 575.1) / 2 =
    // 31.95, centred in height.
    const float s = 0.9f * 639.0f / 650.0f;
    EXPECT_FLOAT_EQ(panel->getScale(), s);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 1136.0f - 280.0f * s);
    EXPECT_FLOAT_EQ(panel->getPositionY(), (639.0f - 650.0f * s) / 2.0f);

    dialog->changeSize(639.0f, 1136.0f, false, 1.0f);
    // In portrait the box is centred across the screen but sits 100 above the middle, 1136 / 2 +
    // 100 = 668, with the friends' panel at the bottom edge.
    EXPECT_EQ(content->getPosition(), eng::Vec2(319.5f, 668.0f));
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
    // The panel's sides are swapped in portrait: wide and low, where it was narrow and high beside
    // the box.
    EXPECT_EQ(panel->getContentSize(), eng::Size(650.0f, 280.0f));
    // No wider than the screen: 639 of its 650, from its lower-left corner.
    EXPECT_FLOAT_EQ(panel->getScale(), 639.0f / 650.0f);
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2::ZERO);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(0.0f, 0.0f));
    // A screen wider than the panel keeps it at scale 1, centred.
    dialog->changeSize(700.0f, 1136.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    // The space left over is shared between both sides: (700 - 650) / 2 = 25.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(25.0f, 0.0f));
}

TEST_F(LevelInfoTest, TheSampleFilesHoldWhatTheDialogUses) {
    // One level of each kind, score, items and boss, so that the lookups of all three goal areas
    // are made before they are compared with the layout.
    open("1");
    open("18");
    open("21");
    expectLayoutMatchesLookups("LevelInfo.json");
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
    expectLanguageKeys("ordinary_level_entrance", {"title_1", "play_button", "title_2", "tips_1"});
    expectFramesExist({"icon_nvwu.png", "btn_chongwukz1.png"});
    expectArmaturesExist({{"mapui.bundle/common_star_fx_1.ExportJson", "common_star_fx_1"}});
}

TEST_F(LevelInfoTest, Screenshot) {
    record(7)->m_nStars = 2;
    // Late enough for both star effects, due at 0.5 and 1.0 s, to have started.
    open("7", 2.0);
    screenshot("GameView_LevelInfo");
}

// In the running game the panel beside the box is the friends' results on
// the dialog's level.
TEST_F(LevelInfoTest, TheFriendsPanelIsTheFriendsResultsOnTheLevel) {
    // The current level is 9 while the dialog shows 7, so the id checked below can only come from
    // the dialog's own level.
    openLevels(9);
    GameView_LevelInfo* dialog = open("7");
    ASSERT_NE(dialog, nullptr);
    // The getter's type does not say which panel it is; the cast confirms the class and gives
    // access to its level.
    auto* panel = dynamic_cast<FriendRankLayer*>(dialog->getFriendsPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCheckId(), 7);
}

}  // namespace
