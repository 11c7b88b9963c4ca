// The play screen's HUD on a running game: the bars and the pet figure the
// scene builds, the layout for portrait, landscape and square screens, the
// booster suggestion near the end of a level, the tutorial's targets, the
// back key and the pause button, the pet tap and the tuning panel.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetComponent.h"
#include "GameData/PetData.h"
#include "GameData/Tool.h"
#include "GameData/ToolComponent.h"
#include "GameData/ToolConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_Debug.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Guide/GuideObjEnum.h"
#include "Guide/GuideScene.h"
#include "PlaySceneFixture.h"
#include "UI/PopupFrame.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "render/Armature.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"

namespace {

using orbis::test::RecordingView;

// A dialog that counts what reaches it: the back key and its quit event.
class CountingView : public Abs_Vesk_UI_View {
public:
    // The name is captured by value because the factory runs later, when a view of that name is
    // asked for. One class can therefore stand in for several dialogs, and all of them add to the
    // same two counters.
    static void registerAs(const std::string& name) {
        Vesk_Mgr_DynamicView::create(name, [name](const std::string& parameter) {
            return Vesk_Mgr_DynamicView::createMeFor<CountingView>(name, parameter);
        });
    }
    // Both overrides only count and leave the view where it is. A test can so tell which of the
    // two calls the play screen chose, and a dialog that was told to quit is still open
    // afterwards.
    void onKeyBack() override { ++s_nBackKeys; }
    void doQuitEvent() override { ++s_nQuits; }
    // Static, so the counts span every instance and name and outlive a test; SetUp puts them back
    // to zero.
    static inline int s_nBackKeys = 0;
    static inline int s_nQuits = 0;

protected:
    explicit CountingView(const std::string& /*parameter*/) {}

private:
    // The constructor is protected, so the view manager needs this friendship to build the view.
    friend class ::Vesk_Mgr_DynamicView;
};

// Fixture for the HUD tests. It changes data held by singletons (the guide flag, the boosters'
// unlock levels), so whatever a test alters there through the helpers is put back in TearDown.
class PlayHudTest : public orbis::test::PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        CountingView::s_nBackKeys = 0;
        CountingView::s_nQuits = 0;
        CountingView::registerAs("PauseLayer");
        GameData::getInstance()->m_bGuideRunning = false;
    }
    // The saved rows are plain pointers into the booster configuration, so their levels are
    // written back before the base class takes its own set-up apart. The rows are restored in the
    // order they were saved.
    void TearDown() override {
        for (const auto& [row, level] : m_vUnlockLevels) {
            row->m_nUnlockLevel = level;
        }
        GameData::getInstance()->m_bGuideRunning = false;
        PlaySceneTest::TearDown();
    }

    // The player holds boosters 1 and 2, both open to a new player.
    void usableBoosters() {
        // Call this once per test. A second call would save the already lowered level 0, and as
        // TearDown restores in order, that 0 would be written last and stay in the row.
        ToolComponent::getInstance()->setUserToolList({Tool(1, 3, 0), Tool(2, 3, 0)});
        for (const int id : {1, 2}) {
            ToolConfigData* row = ToolComponent::getInstance()->getToolById(id);
            ASSERT_NE(row, nullptr);
            // The old level is saved before it is overwritten. A test may change the level again
            // later, as the one with 9999 does, and TearDown still brings back the original.
            m_vUnlockLevels.emplace_back(row, row->m_nUnlockLevel);
            row->m_nUnlockLevel = 0;
        }
    }

    // Level 12 with pet 3 as the current pet, and its figure.
    void startWithPet(GameView_Play*& play, GameWidget_PetAni*& pet) {
        // The pet is added before it is made current, and both happen before the level opens,
        // because the screen builds the figure while it sets itself up. The results come back
        // through references since the ASSERT macros need a void function; they leave only this
        // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(PetComponent::getInstance()->addNewPet(3));
        ASSERT_TRUE(PetComponent::getInstance()->setCurrentPet(3));
        play = started("12");
        ASSERT_NE(play, nullptr);
        pet = play->getPet(0);
        ASSERT_NE(pet, nullptr);
    }

    // Opens a level and lets it settle, then empties the view journal and the bus, so that a test
    // counts only what it causes itself. Gives null when the screen did not open, which callers
    // must check.
    GameView_Play* started(const std::string& parameter) {
        GameView_Play* play = open(parameter);
        if (play == nullptr) {
            return nullptr;
        }
        settle(play);
        RecordingView::clearJournal();
        bus().clear();
        return play;
    }

    static eng::Vec2 inContent(const GameView_Play* play, const eng::Node* node) {
        return play->getContentNode()->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    }

    // Sets the steps used so that limit minus used equals the moves wanted: with a limit of 20,
    // leave(model, 5) writes 15. Extra steps are zeroed so they cannot add to that. The moves must
    // not exceed the limit, or the cast to 16 bits would wrap.
    static void leave(GameModel_Chessboard* model, int moves) {
        model->m_nExtraSteps = 0;
        model->m_nStepsUsed = static_cast<uint16_t>(model->m_nStepLimit - moves);
    }

    // Counts the posts whose payload matches exactly since the bus was last cleared, so repeated
    // calls within a test add up.
    size_t propAnimations(const std::string& payload) {
        size_t n = 0;
        for (const auto& post : bus().postsOf("notify_chessboard_prop_do_ani")) {
            n += post.payload == payload ? 1u : 0u;
        }
        return n;
    }

private:
    // Each row with the unlock level it had before usableBoosters changed it; decltype keeps the
    // saved value in the field's own type.
    std::vector<std::pair<ToolConfigData*, decltype(ToolConfigData::m_nUnlockLevel)>> m_vUnlockLevels;
};

TEST_F(PlayHudTest, TheSetUpBuildsTheBarsThePauseStripAndTheBoosterBarAtTheirZOrders) {
    // A current pet left in the player's data would add a figure and break the count of 0 checked
    // at the end.
    PetComponent::getInstance()->clearCurrentPet();
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->getTopBox(), nullptr);
    ASSERT_NE(play->getBarLayout(), nullptr);
    ASSERT_NE(play->getPauseButton(), nullptr);
    ASSERT_NE(play->getPropBoxs(), nullptr);
    // The top bar shares the frame's and the strip's order and comes
    // between them: over the frame, under the pause button.
    EXPECT_EQ(play->getTopBox()->getLocalZOrder(), 2);
    EXPECT_EQ(play->getBarLayout()->getLocalZOrder(), 2);
    EXPECT_EQ(play->getGlassPanel()->getLocalZOrder(), 2);
    // Nodes of equal z-order are drawn in order of arrival, so for these three the order in which
    // the scene adds them decides what covers what.
    EXPECT_LT(play->getGlassPanel()->getOrderOfArrival(), play->getTopBox()->getOrderOfArrival());
    EXPECT_LT(play->getTopBox()->getOrderOfArrival(), play->getBarLayout()->getOrderOfArrival());
    EXPECT_EQ(play->getChessboard()->getLocalZOrder(), 3);
    EXPECT_EQ(play->getPropBoxs()->getLocalZOrder(), 4);
    EXPECT_EQ(play->getPropBoxs()->getModel(), play->getChessboardModel());
    const eng::Size screen = play->getContentSize();
    EXPECT_EQ(play->getBarLayout()->getContentSize(), eng::Size(screen.width, 74));
    EXPECT_EQ(play->getBarLayout()->getPosition(), eng::Vec2(0, screen.height - 74));
    EXPECT_EQ(play->getBarLayout()->getBackGroundColorOpacity(), 0);
    // The pause button sits at the strip's right edge, centred in its height.
    frames(1);
    const eng::ui::Button* pause = play->getPauseButton();
    // The button's box goes through world space into the strip's own space, so the check holds
    // whatever parent, anchor or scale the button has. Its middle is expected at 37, half of the
    // strip's 74.
    const eng::Rect box =
        Vesk_UI_Helper::getWorldToNodeBox(play->getBarLayout(), Vesk_UI_Helper::getNodeToWorldBox(pause));
    EXPECT_NEAR(box.getMaxX(), screen.width, 0.5f);
    EXPECT_NEAR(box.getMidY(), 37.0f, 0.5f);
    // Without a current pet there is no figure.
    EXPECT_EQ(play->getPetCount(), 0);
    EXPECT_EQ(play->getPet(0), nullptr);
}

TEST_F(PlayHudTest, TheLadderHasNoBoosterBarButItsOtherBars) {
    GameView_Play* play = started("-1");
    ASSERT_NE(play, nullptr);
    // Null here is a normal state of the screen, so code that reaches for the booster bar has to
    // allow for it.
    EXPECT_EQ(play->getPropBoxs(), nullptr);
    EXPECT_NE(play->getTopBox(), nullptr);
    EXPECT_NE(play->getPauseButton(), nullptr);
    EXPECT_TRUE(play->getChessboard()->isVisible());
}

TEST_F(PlayHudTest, TheCurrentPetGetsOneFigureInSlotZeroFullWhenItsFirstTalentIsBought) {
    ASSERT_TRUE(PetComponent::getInstance()->addNewPet(3));
    ASSERT_TRUE(PetComponent::getInstance()->setCurrentPet(3));
    // The talent is written to the pet's record before each opening because the new figure takes
    // its starting energy from it. The last check compares two booleans, so it also fails if the
    // figure starts full without the talent.
    for (const bool talent : {false, true}) {
        SCOPED_TRACE(talent);
        PetData* record = GameData::getInstance()->getPetData(3);
        ASSERT_NE(record, nullptr);
        record->m_bTalent1 = talent;
        GameView_Play* play = started("12");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getPetCount(), 1);
        GameWidget_PetAni* pet = play->getPet(0);
        ASSERT_NE(pet, nullptr);
        // A slot past the pet count gives null, not the first figure again.
        EXPECT_EQ(play->getPet(1), nullptr);
        EXPECT_EQ(pet->getPetId(), 3);
        EXPECT_EQ(pet->getLocalZOrder(), 1);
        EXPECT_EQ(pet->getPetSp() >= static_cast<float>(pet->getPetSpMax()), talent);
    }
}

TEST_F(PlayHudTest, ThePortraitAndLandscapeLayoutsPlaceTheBoardAndTheFrame) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GameWidget_TopBox* bar = play->getTopBox();
    GameWidget_Chessboard* board = play->getChessboard();
    GameWidget_GlassPanel* frame = play->getGlassPanel();
    // All the positions below are worked out from this size: 702 fits a width of 720 at scale 1,
    // and the frame's 722 is the board's width plus 20. Another board size would need new numbers.
    ASSERT_EQ(board->getContentSize(), eng::Size(702, 702));

    // Portrait 720 x 1280 with a bar of 720 x 200 at the top edge.
    play->changeSize(720, 1280, false, 1.0f);
    ASSERT_EQ(bar->getContentSize(), eng::Size(720, 200));
    EXPECT_EQ(bar->getPosition(), eng::Vec2(360, 1280));
    EXPECT_FLOAT_EQ(bar->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
    // The board is centred across, 720 / 2 = 360. With half its height, 351, above the centre at
    // 709, its top edge lies at 1060, which is 20 below the bar's lower edge at 1280 - 200 = 1080.
    EXPECT_EQ(board->getPosition(), eng::Vec2(360, 709));
    EXPECT_EQ(frame->getPosition(), eng::Vec2(360, 709));
    EXPECT_FLOAT_EQ(frame->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 722.0f);
    EXPECT_EQ(play->getPropBoxs()->getPosition(), eng::Vec2(355, 30));
    EXPECT_EQ(play->getPropBoxs()->getAnchorPoint(), eng::Vec2(0, 0));
    // With the anchor at (0, 0) the position is the lower left corner, so the bounding box must
    // start at the same point.
    EXPECT_EQ(play->getPropBoxs()->getBoundingBox().origin, eng::Vec2(355, 30));

    // Landscape 1280 x 720 with a bar 200 wide at scale 1.
    play->changeSize(1280, 720, false, 1.0f);
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 0));
    // The landscape layout reads the bar's width to place the right-hand column, so the width is
    // fixed first and the layout run once more. Only the width is replaced; the height stays as it
    // was.
    bar->setContentSize(eng::Size(200, bar->getContentSize().height));
    play->changeSize(1280, 720, false, 1.0f);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
    // Half the width plus 16: 640 + 16 = 656. The square screen below expects the same shift, 450
    // + 16.
    EXPECT_EQ(board->getPosition(), eng::Vec2(656, 360));
    EXPECT_EQ(frame->getPosition(), eng::Vec2(656, 360));
    EXPECT_FLOAT_EQ(frame->getRotation(), -90.0f);
    // The content size is measured before rotation, so a quarter turn leaves the width at 722.
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 722.0f);
    EXPECT_EQ(play->getPropBoxs()->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
    // Hung at 94 % of the height, but no higher than the pause strip's
    // bottom edge (the strip is 74 high: 720 - 74 lies below 94 %).
    const float hang = std::min(0.94f * 720, 720.0f - GameView_Play::kPauseStripHeight);
    // The column's middle is half the bar's width in from the right edge and then 10 back: 1280 -
    // 100 + 10 = 1190. For the height, 94 % of 720 is 676.8 and the strip's lower edge is 646, so
    // 646 wins.
    EXPECT_EQ(play->getPropBoxs()->getPosition(), eng::Vec2(1280 - 100 + 10, hang));
    // The column hangs from that point and stays on the screen.
    const eng::Rect column = play->getPropBoxs()->getBoundingBox();
    // The anchor (0.5, 1) makes the hanging point the middle of the column's top edge, hence the
    // middle x and the largest y are compared with it.
    EXPECT_FLOAT_EQ(column.getMidX(), 1190.0f);
    EXPECT_FLOAT_EQ(column.getMaxY(), hang);
    EXPECT_GE(column.getMinY(), 0.0f);

    // A square screen is laid out as landscape: the frame turns.
    play->changeSize(900, 900, false, 1.0f);
    EXPECT_FLOAT_EQ(frame->getRotation(), -90.0f);
    EXPECT_EQ(bar->getPosition(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(board->getPositionX(), 450 + 16);
}

TEST_F(PlayHudTest, TheLonePetStandsInItsSlotForEachOrientation) {
    GameView_Play* play = nullptr;
    GameWidget_PetAni* pet = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithPet(play, pet));
    const eng::Size size = pet->getContentSize();
    play->changeSize(720, 1280, false, 1.0f);
    // The gap left when three figures share the width with four equal gaps. Although only one pet
    // stands here, its place is the first of three slots.
    const float g = (720 - 3 * size.width) / 4;
    // Gaps are capped at 50 and the row is centred. For a figure 100 wide, g is 105, the gap
    // becomes 50 and x0 is (720 - 450 + 50) / 2 = 160, which leaves 160 on each side of a row of
    // 400. For one 200 wide, g is 30 and the row simply starts at 50.
    const float x0 = g < 50 ? 50 : (720 - 3 * (size.width + std::min(g, 50.0f)) + std::min(g, 50.0f)) / 2;
    EXPECT_FLOAT_EQ(pet->getPositionX(), x0 + 0.5f * size.width);
    EXPECT_FLOAT_EQ(pet->getPositionY(), 0.0f);
    play->changeSize(1280, 720, false, 1.0f);
    // A column wide enough for the figure: under the middle of the top
    // bar's width, 10 further right.
    GameWidget_TopBox* bar = play->getTopBox();
    bar->setContentSize(eng::Size(220, bar->getContentSize().height));
    play->changeSize(1280, 720, false, 1.0f);
    EXPECT_EQ(pet->getPosition(), eng::Vec2(1280 - 110 + 10, 0));
    // The narrow landscape column: the figure moved in so that what it
    // draws keeps 4 from the right edge.
    bar->setContentSize(eng::Size(60, bar->getContentSize().height));
    play->changeSize(1280, 720, false, 1.0f);
    // The box of what the figure really draws is used, since its content size need not match the
    // picture. It is brought into the content node's space, where the screen's right edge is 1280.
    const eng::Rect drawn = Vesk_UI_Helper::getWorldToNodeBox(play->getContentNode(), PopupFrame::drawnWorldBox(pet));
    // The unmoved place would be 1280 - 30 + 10 = 1260, so a smaller x shows that the figure was
    // shifted left.
    EXPECT_LT(pet->getPositionX(), 1280 - 30 + 10);
    EXPECT_NEAR(drawn.getMaxX(), 1280 - 4, 0.01f);
    EXPECT_TRUE(pet->isPetVisible());
    // The board aims at the visible pet's mouth.
    EXPECT_EQ(play->getChessboard()->getPetMouthPoints().size(), 1u);
}

TEST_F(PlayHudTest, ASizeChangeRemovesTheBoosterToastAndTheFiveMovesBadge) {
    usableBoosters();
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    // The toast is shown only while this flag is false, and the flag is kept in the user defaults,
    // so it is cleared before the round ends.
    eng::UserDefault::getInstance()->setBoolForKey("battle_show_prop_tips_1", false);
    GameModel_Chessboard* model = play->getChessboardModel();
    leave(model, 5);
    app()->postNotify("notify_chessboard_round_end", "", true);
    eng::Node* toast = play->getPropTips();
    eng::Node* badge = play->getFiveMovesIcon();
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(badge, nullptr);
    // The size change takes both nodes out of the tree, which may release the last reference.
    // Retaining them keeps the pointers valid for the parent checks below; the two releases at the
    // end balance this.
    toast->retain();
    badge->retain();
    play->changeSize(720, 1280, false, 1.0f);
    EXPECT_EQ(play->getPropTips(), nullptr);
    EXPECT_EQ(play->getFiveMovesIcon(), nullptr);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_EQ(badge->getParent(), nullptr);
    advance(3.0);
    EXPECT_EQ(play->getPropTips(), nullptr);
    toast->release();
    badge->release();
}

TEST_F(PlayHudTest, TheBoosterSuggestionFollowsTheGoalLeftAndShowsItsToastOnce) {
    struct Case {
        const char* name;
        const char* level;  // "12" has an item goal, "1" a score goal
        int moves;
        int itemType;  // of the first item goal; 0 keeps the level's
        int left;      // of the first item goal, or -1
        int percent;   // of a score goal, or -1
        int booster;   // suggested; 0 for none
    };
    // The rows sit on both sides of each limit: up to 2 left suggests booster 1, 3 to 9 suggests
    // booster 2, and 10 suggests none. Of the score goals only the 70 % row gets booster 2. Six
    // moves, an item of type 12 and a timed level each switch the suggestion off.
    const Case cases[] = {
        {"left 0", "12", 5, 0, 0, -1, 1},         {"left 2", "12", 5, 0, 2, -1, 1},
        {"left 3", "12", 5, 0, 3, -1, 2},         {"left 9", "12", 5, 0, 9, -1, 2},
        {"left 10", "12", 5, 0, 10, -1, 0},       {"first goal of type 12", "12", 5, 12, 1, -1, 0},
        {"six moves", "12", 6, 0, 1, -1, 0},      {"score 60 %", "1", 5, 0, -1, 60, 0},
        {"score 70 %", "1", 5, 0, -1, 70, 2},     {"score 80 %", "1", 5, 0, -1, 80, 0},
        {"timed level", "12_1", 5, 0, -1, 70, 0},
    };
    usableBoosters();
    // The list of usable boosters is rebuilt after the unlock levels were lowered. The check on it
    // keeps a row that expects a booster from failing merely because the player could not use it.
    GameModel::csp_instance->func_freshPropInfo();
    const std::vector<int>& pairs = GameModel::csp_instance->m_propInfo.getPairs();
    ASSERT_THAT(pairs, testing::IsSupersetOf({1, 2})) << "the sample player can use boosters 1 and 2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows set these flags as they show their toasts; without the reset a later row
        // for the same booster would get no toast.
        eng::UserDefault::getInstance()->setBoolForKey("battle_show_prop_tips_1", false);
        eng::UserDefault::getInstance()->setBoolForKey("battle_show_prop_tips_2", false);
        GameView_Play* play = started(c.level);
        ASSERT_NE(play, nullptr);
        GameModel_Chessboard* model = play->getChessboardModel();
        leave(model, c.moves);
        if (c.left >= 0) {
            ASSERT_EQ(model->m_goalInfo.m_nKind, GOAL_ITEMS);
            GameModel_ItemGoal& first = model->m_goalInfo.m_vItemGoals.front();
            if (c.itemType != 0) {
                first.m_nType = static_cast<uint8_t>(c.itemType);
            }
            first.m_nTarget = 20;
            // The target is fixed at 20 so the amount left is exact: 3 left means 17 collected,
            // and 0 left means a finished goal.
            first.m_nCollected = static_cast<uint16_t>(20 - c.left);
            // Another goal still open, so the level is not over.
            GameModel_ItemGoal open = first;
            open.m_nType = 1;
            open.m_nCollected = 0;
            // Adding an element may move the vector's storage, so the reference to the first goal
            // must not be used after this. The goal added is a separate copy.
            model->m_goalInfo.m_vItemGoals.push_back(open);
        }
        if (c.percent >= 0) {
            ASSERT_EQ(model->m_goalInfo.m_nKind, GOAL_SCORE);
            model->m_goalInfo.m_nTargetScore = 1000;
            // Ten points per percent of a target of 1000, so 70 % becomes 700.
            model->m_goalInfo.m_nCurScore = static_cast<uint32_t>(c.percent * 10);
        }
        play->checkToShowTipsPanel();
        const std::string payload = std::to_string(c.booster) + ",1";
        // This counts the posts of any payload and the next check those of the expected one.
        // Together they catch a wrong booster as well as a second one.
        EXPECT_EQ(bus().postsOf("notify_chessboard_prop_do_ani").size(), c.booster != 0 ? 1u : 0u);
        EXPECT_EQ(propAnimations(payload), c.booster != 0 ? 1u : 0u);
        EXPECT_EQ(play->getPropTips() != nullptr, c.booster != 0);
        for (const int booster : {1, 2}) {
            // Both flags are read, so showing one booster's toast must leave the other's flag
            // false.
            EXPECT_EQ(eng::UserDefault::getInstance()->getBoolForKey("battle_show_prop_tips_" + std::to_string(booster),
                                                                     false),
                      booster == c.booster);
        }
        if (c.booster != 0) {
            // The next matching round animates the button again, without a
            // toast (a size change has taken the first one away).
            const eng::Size size = play->getContentSize();
            play->changeSize(size.width, size.height, false, 1.0f);
            ASSERT_EQ(play->getPropTips(), nullptr);
            play->checkToShowTipsPanel();
            // The bus has not been cleared since the first suggestion, so two posts here mean one
            // new one.
            EXPECT_EQ(propAnimations(payload), 2u);
            EXPECT_EQ(play->getPropTips(), nullptr);
        }
    }
}

TEST_F(PlayHudTest, ABoosterThePlayerCannotUseHereGetsNoSuggestion) {
    usableBoosters();
    ToolConfigData* row = ToolComponent::getInstance()->getToolById(1);
    // Set after usableBoosters, which had lowered this level to 0, and before the level opens.
    // TearDown puts the original back.
    row->m_nUnlockLevel = 9999;
    eng::UserDefault::getInstance()->setBoolForKey("battle_show_prop_tips_1", false);
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    leave(model, 3);
    GameModel_ItemGoal& first = model->m_goalInfo.m_vItemGoals.front();
    // Nothing left of the first goal is the state in which the table above expects booster 1, so
    // the locked booster is what makes the difference here.
    first.m_nCollected = first.m_nTarget;
    ASSERT_THAT(GameModel::csp_instance->m_propInfo.getPairs(), testing::Not(testing::Contains(1)));
    play->checkToShowTipsPanel();
    EXPECT_TRUE(bus().postsOf("notify_chessboard_prop_do_ani").empty());
    EXPECT_EQ(play->getPropTips(), nullptr);
    // The flag must stay unset, or the player would miss the toast once the booster is unlocked.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("battle_show_prop_tips_1", false));
}

TEST_F(PlayHudTest, GuideTargetsGiveTheWorldBoxesOfTheirWidgets) {
    // Without a current pet the target "play_pet" has no widget, which the last loop relies on.
    PetComponent::getInstance()->clearCurrentPet();
    usableBoosters();
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    const auto box = [](const eng::Node* node) { return Vesk_UI_Helper::getNodeToWorldBox(node); };
    EXPECT_EQ(play->getGuideRect("play_chessboard"), box(play->getChessboard()));
    EXPECT_EQ(play->getGuideRect("play_menu"), box(play->getPauseButton()));
    EXPECT_EQ(play->getGuideRect("play_target"), box(play->getTopBox()->getGoalAreaNode()));
    EXPECT_EQ(play->getGuideRect("play_steps"), box(play->getTopBox()->getStepAreaNode()));
    EXPECT_EQ(play->getGuideRect("play_character"), box(play->getTopBox()->getCharacterNode()));
    // The bar's buttons are tagged with their booster's id, which is how "play_prop_1" finds its
    // button.
    ASSERT_NE(play->getPropBoxs()->getChildByTag(1), nullptr);
    EXPECT_EQ(play->getGuideRect("play_prop_1"), box(play->getPropBoxs()->getChildByTag(1)));
    // Two zero rectangles would also compare equal, so one box is checked to have a real width.
    EXPECT_NE(play->getGuideRect("play_chessboard").size.width, 0.0f);
    // Fewer than five parts name the target by the first.
    EXPECT_EQ(play->getGuideRect("play_chessboard@1@2"), box(play->getChessboard()));
    // No pet figure, an unknown name and an area of another target: the
    // zero rectangle.
    for (const char* name : {"play_pet", "play_nothing", "", "play_menu@0@0@3@3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(play->getGuideRect(name), eng::Rect());
    }
}

TEST_F(PlayHudTest, ABoardAreaIsClampedToTheBoardAndNarrowsTheHints) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GameModel_Chessboard* model = play->getChessboardModel();
    // The expected boxes below are ninths of the board, so both counts must be 9.
    ASSERT_EQ(model->getCols(), 9);
    ASSERT_EQ(model->getRows(), 9);
    const eng::Node* board = play->getChessboard();
    struct Case {
        const char* name;
        int x, y, w, h;
    };
    // The start is clamped first and then the size is cut at the board's edge. From 7 a width of 5
    // leaves columns 7 and 8, so 2. A start of -2 becomes 0 and keeps its width of 3, while a
    // height of 9 from row 4 leaves 5. A part that is no number counts as 0, and 12 is held at 9,
    // where no size remains.
    for (const Case& c : {Case{"play_chessboard@7@0@5@3", 7, 0, 2, 3}, Case{"play_chessboard@-2@4@3@9", 0, 4, 3, 5},
                          Case{"play_chessboard@x@1@2@2", 0, 1, 2, 2}, Case{"play_chessboard@12@12@1@1", 9, 9, 0, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play->getGuideRect(c.name),
                  Vesk_UI_Helper::getNodeToWorldBox_lb_wh(board, c.x / 9.0f, c.y / 9.0f, c.w / 9.0f, c.h / 9.0f));
    }
    // The last area narrowed the hints: every move left lies inside 7, 0, 2, 3.
    play->getGuideRect("play_chessboard@7@0@5@3");
    // Asking for a board area also changes the model's list of possible moves, so getGuideRect is
    // not a plain query.
    for (const std::vector<uint8_t>& move : model->m_vCanRemoveList) {
        // The first byte of a move is skipped and the rest is read as x, y pairs; the bound k + 1
        // stops before an unpaired last byte. No upper limit on x is needed, as column 8 is the
        // board's last.
        for (size_t k = 1; k + 1 < move.size(); k += 2) {
            EXPECT_GE(move[k], 7);
            EXPECT_LT(move[k + 1], 3);
        }
    }
}

TEST_F(PlayHudTest, AMissingBoosterButtonMovesTheRunningGuideOn) {
    writeFile("guide.xml", R"(<Script>
  <New id="9" type="0" checkpoint="0">
    <S id="1" shade="false" wait="true"></S>
    <S id="2" shade="false" wait="true"></S>
  </New>
</Script>)");
    // File lookups are cached, so the cache is emptied for the guide file just written to be found
    // when the guide starts.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    usableBoosters();
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    GuideScene* overlay = GuideScene::createMe("");
    ASSERT_NE(overlay, nullptr);
    gameLayer()->addChild(overlay, 16);
    frames(1);
    ASSERT_TRUE(GuideScene::showGuideScene(play, 9, GuideObjEnum_Map));
    ASSERT_EQ(overlay->getCurrentGuideStepIndex(), 1);
    // The player holds only boosters 1 and 2, so there is no button tagged 3.
    ASSERT_EQ(play->getPropBoxs()->getChildByTag(3), nullptr);
    EXPECT_EQ(play->getGuideRect("play_prop_3"), eng::Rect());
    // The guide would otherwise wait on a target that cannot be touched. The lookup itself moves
    // it from step 1 to step 2 and gives back the zero rectangle.
    EXPECT_EQ(overlay->getCurrentGuideStepIndex(), 2);
    // A button that exists leaves the guide where it is.
    ASSERT_NE(play->getPropBoxs()->getChildByTag(1), nullptr);
    play->getGuideRect("play_prop_1");
    EXPECT_EQ(overlay->getCurrentGuideStepIndex(), 2);
    // The overlay hangs on the game layer, not on the play screen, so it is taken off by hand.
    overlay->removeFromParent();
}

TEST_F(PlayHudTest, TheBackKeyFollowsTheGuideTheResultTheLastDialogAndThePausePanel) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    // Gives the pause panel or null. The child is found by tag and then checked by view type, so
    // another dialog under the same tag does not count; a missing child passes through the cast as
    // null.
    const auto pausePanel = [play]() {
        auto* panel = dynamic_cast<Abs_Vesk_UI_View*>(play->getChildByTag(GameView_Play::kPauseTag));
        return panel != nullptr && panel->getViewType() == "PauseLayer" ? panel : nullptr;
    };
    // A running guide: nothing, from the key or the button.
    GameData::getInstance()->m_bGuideRunning = true;
    play->onKeyBack();
    play->cb_menu_setting(play->getPauseButton());
    EXPECT_EQ(pausePanel(), nullptr);
    GameData::getInstance()->m_bGuideRunning = false;

    // No dialog: the pause panel opens at z-order 2 with tag 4.
    play->onKeyBack();
    Abs_Vesk_UI_View* panel = pausePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    EXPECT_EQ(panel->getParameter(), "");
    // The pause panel is the last child: the key quits it.
    play->onKeyBack();
    EXPECT_EQ(CountingView::s_nQuits, 1);
    // A live result screen takes the key itself.
    CountingView::registerAs("BattleScoreLayer");
    // The pause panel is still open, because its quit event only counts. Both dialogs could take
    // the next key, and the quit count staying at 1 shows that the result screen comes first.
    Abs_Vesk_UI_View* result = Vesk_Mgr_DynamicView::createView("BattleScoreLayer", "0");
    ASSERT_NE(result, nullptr);
    gameLayer()->addChild(result);
    play->onKeyBack();
    EXPECT_EQ(CountingView::s_nBackKeys, 1);
    EXPECT_EQ(CountingView::s_nQuits, 1);
    result->removeFromParent();
}

TEST_F(PlayHudTest, ThePauseButtonOpensThePausePanelWhenItsTouchEnds) {
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    const eng::Rect box = Vesk_UI_Helper::getNodeToWorldBox(play->getPauseButton());
    // The same tap is made with the guide running and then without, so the first part shows the
    // guide blocks the panel and the second that the tap point really hits the button.
    GameData::getInstance()->m_bGuideRunning = true;
    tapAt(eng::Vec2(box.getMidX(), box.getMidY()));
    frames(2);
    EXPECT_EQ(play->getChildByTag(GameView_Play::kPauseTag), nullptr);
    GameData::getInstance()->m_bGuideRunning = false;
    advance(0.5);  // the button's touch lock
    tapAt(eng::Vec2(box.getMidX(), box.getMidY()));
    frames(2);
    EXPECT_NE(play->getChildByTag(GameView_Play::kPauseTag), nullptr);
}

TEST_F(PlayHudTest, APetTapFiresTheSkillOnlyWithFullEnergyWhileTheBoardTakesInput) {
    GameView_Play* play = nullptr;
    GameWidget_PetAni* pet = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithPet(play, pet));
    GameWidget_Chessboard* board = play->getChessboard();
    ASSERT_TRUE(board->isPlayerOperatingMode());
    // Partial energy: the board keeps its input.
    pet->clearPetSp();
    // Clearing first makes the energy known; a single point on top then lies below the maximum.
    pet->addPetSp(1.0f);
    play->onPetTouched(pet, 0);
    EXPECT_TRUE(board->isPlayerOperatingMode());
    // Full energy while a round plays back: nothing either.
    pet->addPetSp(99999.0f);
    // Input is switched off by hand in place of a real round, and back on before the last tap,
    // which needs it.
    board->setGameOperatingMode(false);
    play->onPetTouched(pet, 0);
    board->setGameOperatingMode(true);
    // A refused tap must not cost energy, so the figure is still full here.
    EXPECT_GE(pet->getPetSp(), static_cast<float>(pet->getPetSpMax()));
    // Full energy with input on: the skill starts and input goes off.
    play->onPetTouched(pet, 0);
    EXPECT_FALSE(board->isPlayerOperatingMode());
    EXPECT_LT(pet->getPetSp(), static_cast<float>(pet->getPetSpMax()));
}

TEST_F(PlayHudTest, OneFullEnergyEffectPlaysAtATime) {
    ASSERT_TRUE(PetComponent::getInstance()->addNewPet(3));
    ASSERT_TRUE(PetComponent::getInstance()->setCurrentPet(3));
    GameView_Play* play = started("12");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->getPet(0), nullptr);
    app()->postNotify("notify_pet_sp_full", "3", true);
    eng::Armature* effect = play->getPetFullSpFx();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), 10);
    app()->postNotify("notify_pet_sp_full", "3", true);
    // The same pointer means the second notice left the running effect alone and did not restart
    // it with a new node.
    EXPECT_EQ(play->getPetFullSpFx(), effect);
    size_t effects = 0;
    // Only direct children of the content node are looked at, so armatures nested inside the pet
    // figure are not counted.
    for (eng::Node* child : play->getContentNode()->getChildren()) {
        effects += dynamic_cast<eng::Armature*>(child) != nullptr ? 1u : 0u;
    }
    EXPECT_EQ(effects, 1u);
}

TEST_F(PlayHudTest, TheTuningPanelListsItsRowsAndWritesTypedNumbers) {
    // The panel writes straight into these static values, which outlive the test, so they are
    // saved for the end.
    const float drop = GameConfig_Play::s_fTime_drop;
    const float tips = GameConfig_Play::s_fTime_waitTips;
    GameWidget_Debug* panel = GameWidget_Debug::create();
    ASSERT_NE(panel, nullptr);
    gameLayer()->addChild(panel);
    panel->relayout(eng::Size(720, 1280));
    panel->relayout(eng::Size(720, 1280));
    ASSERT_EQ(panel->getRowCount(), 18u);
    // Rows count from 1 and each gives the address of its setting, so comparing pointers proves
    // which variable a row edits.
    EXPECT_EQ(panel->getValue(1), &GameConfig_Play::s_fUserCheckPoint);
    EXPECT_EQ(panel->getValue(2), &GameConfig_Play::s_fTime_drop);
    EXPECT_EQ(panel->getValue(18), &GameConfig_Play::s_fTime_MoveIntoScreen);
    EXPECT_EQ(panel->getScrollView()->getInnerContainerSize(), eng::Size(720, 18 * 144));
    eng::Node* inner = panel->getScrollView()->getInnerContainer();
    // Two nodes for each of the 18 rows make 36, still so after the second relayout.
    EXPECT_EQ(inner->getChildrenCount(), 36u) << "a second relayout doubles nothing";
    auto* field = dynamic_cast<eng::ui::EditBox*>(inner->getChildByTag(2));
    ASSERT_NE(field, nullptr);
    // The placeholder shows the current value with six decimals, so this also depends on the drop
    // time still having its default.
    EXPECT_EQ(field->getPlaceHolder(), "0.080000");
    // The middle of the second row of 144: 288 - 72 = 216.
    EXPECT_EQ(field->getPositionY(), 2 * 144 - 72);

    field->simulateInput("25");
    EXPECT_FLOAT_EQ(GameConfig_Play::s_fTime_drop, 25.0f);
    field->setText("abc");
    panel->editBoxReturn(field);
    // Text that is no number is stored as 0; the old value is not kept.
    EXPECT_FLOAT_EQ(GameConfig_Play::s_fTime_drop, 0.0f);

    // Boxes tagged outside 1 to 18 change nothing.
    for (const int tag : {0, 19}) {
        // The box's tag chooses the setting to write. 0 and 19 lie just outside the rows, so a
        // lookup without a range check would reach past either end.
        field->setTag(tag);
        field->setText("7");
        panel->editBoxReturn(field);
    }
    EXPECT_FLOAT_EQ(GameConfig_Play::s_fTime_drop, 0.0f);
    // The first and last settings are the neighbours of tags 0 and 19, and must still hold their
    // defaults.
    EXPECT_FLOAT_EQ(GameConfig_Play::s_fUserCheckPoint, 0.0f);
    EXPECT_FLOAT_EQ(GameConfig_Play::s_fTime_MoveIntoScreen, 0.13f);
    // From the first write to here only EXPECT checks are used, which do not leave the test, so
    // this restore runs even after a failure. An ASSERT added in between could skip it.
    GameConfig_Play::s_fTime_drop = drop;
    GameConfig_Play::s_fTime_waitTips = tips;
    panel->removeFromParent();
}

}  // namespace
