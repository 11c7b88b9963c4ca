// The daily-tasks list on a running game: the header and the rows, a row
// by its state, the texts, claims (the coins' flights, the linked rows,
// the header following), a change paid in gold and one refused, and the
// layout of both lists on a wide screen.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/TaskComponent.h"
#include "Scenes/Dream/AchievementLayer.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "Scenes/Dream/TaskLayer.h"
#include "Scenes/Dream/TaskNode.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"
#include "object/RefPtr.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "support/ScreenTest.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

// Runs the list on a real game layer with a day of tasks chosen by the test. open() hands the
// tasks to TaskComponent, creates the list and records its callbacks; rowAt, coins and iconOf then
// read what the list shows. TaskComponent is shared by the tests, so TearDown puts its table back.
// Tests that open several lists remove and release one before they open the next.
class TaskListTest : public orbis::test::ScreenTest {
protected:
    // Portrait by default; WideListTest passes a landscape size.
    explicit TaskListTest(int width = 720, int height = 1280) : orbis::test::ScreenTest(width, height) {}

    void TearDown() override {
        // The list is let go while the game is still up.
        m_list.reset();
        // One test loads a table of its own into the shared TaskComponent; without this reload the
        // tests after it would draw from that table.
        TaskComponent::getInstance()->loadTaskConfig("task.txt");
        orbis::test::ScreenTest::TearDown();
    }

    TaskLayer* open(const std::vector<TaskData>& tasks) {
        // The tasks go in before the list is created, so the rows and the header are built from
        // them.
        TaskComponent::getInstance()->setTaskList(tasks);
        m_list = eng::RefPtr<TaskLayer>(TaskLayer::createMe(""));
        EXPECT_NE(m_list.get(), nullptr);
        // A failed creation is reported above and null is returned, which the callers stop at with
        // ASSERT_NE.
        if (m_list) {
            m_list->m_callback = [this](eng::Ref* sender) { m_callbacks.push_back(sender); };
            // Where the coins' flights end, in world coordinates.
            m_list->setAwardGoodsIconWorldPoint(kGoldPoint, kSilverPoint);
            gameLayer()->getContentLayer()->addChild(m_list.get(), 10);
            // Lets the list settle before a test taps it or measures it.
            advance(1.0);
        }
        return m_list.get();
    }
    TaskNode* rowAt(int index) const {
        // Needs an open list. The tests ask again after a claim or a change, so they check the
        // cell the table holds by then. An index without a TaskNode fails the test and gives null.
        auto* node = dynamic_cast<TaskNode*>(m_list->getTable()->cellAtIndex(index));
        EXPECT_NE(node, nullptr) << "row " << index;
        return node;
    }
    // The coins flying in the list, by their picture.
    std::vector<eng::Sprite*> coins(const std::string& frame) const {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : m_list->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            // Pictures are compared as frame objects from the shared cache, not by name. Just the
            // list's direct children are searched, as that is where the flying coins are added.
            if (sprite != nullptr &&
                sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    static std::string iconOf(eng::Node* node) {
        auto* icon = dynamic_cast<eng::ui::ImageView*>(node);
        return icon != nullptr ? icon->getTextureName() : "<none>";
    }
    // The header task and five rows: tasks 2 (red jewels, silver), 22, 23
    // (gold), 30 (a level) and 8.
    static std::vector<TaskData> aDay(int state23 = TaskData::kRunning) {
        // The second value is the progress, so task 2 shows 12/30; the last value of task 30 is
        // its stored level, 7. Task 8 is done but not collected.
        return {TaskData(1, 0, TaskData::kRunning),        TaskData(2, 12, TaskData::kRunning),
                TaskData(22, 0, TaskData::kRunning),       TaskData(23, 60, state23),
                TaskData(30, 0, TaskData::kRunning, 0, 7), TaskData(8, 1, TaskData::kDone)};
    }

    // The two points differ, so the place where a coin lands tells which of them it was sent to.
    const eng::Vec2 kGoldPoint{100.0f, 1200.0f};
    const eng::Vec2 kSilverPoint{300.0f, 1200.0f};
    eng::RefPtr<TaskLayer> m_list;
    // One entry per callback from the list; the tests use its size to count the claims and changes
    // reported.
    std::vector<eng::Ref*> m_callbacks;
};

TEST_F(TaskListTest, TheHeaderShowsTaskOneAndEveryOtherTaskIsARow) {
    ASSERT_NE(open(aDay()), nullptr);
    // Six tasks less task 1, which goes to the header. The rows keep the order of the list given.
    EXPECT_EQ(m_list->getRowCount(), 5);
    const std::vector<int> ids = {2, 22, 23, 30, 8};
    for (size_t i = 0; i < ids.size(); ++i) {
        TaskNode* node = rowAt(static_cast<int>(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getTaskID(), ids[i]) << "row " << i;
    }
    EXPECT_EQ(textOf(m_list.get(), "TitleLabel"), "Daily Tasks");
    EXPECT_EQ(textOf(m_list.get(), "TipsLabel_1"), "New tasks every day. Finish them for gold and silver!");
    EXPECT_EQ(textOf(m_list.get(), "TipsLabel_2"), "Collect the rewards of today's tasks for a bonus!");
    // Task 1's progress is 0 of 3. The finished task 8 adds nothing before it is collected.
    EXPECT_EQ(textOf(m_list.get(), "HeaderPanel/TaskNum"), "0/3");
    EXPECT_EQ(textOf(m_list.get(), "HeaderPanel/AwardNum"), "\u00d75");
    EXPECT_EQ(iconOf(widget(m_list.get(), "HeaderPanel/AwardTypeIcon")), "icon_jinbi_1.png");
    // Below its target the header shows neither the claim button nor the done mark.
    EXPECT_FALSE(isShown(m_list.get(), "HeaderPanel/AwardButton"));
    EXPECT_FALSE(isShown(m_list.get(), "HeaderPanel/GouHaoIcon"));

    // Task 30 takes its stored level, every other task its target.
    EXPECT_EQ(textOf(rowAt(0), "TaskTipsLabel"), "Clear 30 red jewels.");
    EXPECT_EQ(textOf(rowAt(0), "TaskNum"), "12/30");
    EXPECT_EQ(textOf(rowAt(3), "TaskTipsLabel"), "Clear level 7.");
    EXPECT_EQ(textOf(rowAt(3), "TaskNum"), "0/1");
    EXPECT_EQ(iconOf(widget(rowAt(0), "AwardTypeIcon")), "icon_yinbi_1.png");
    EXPECT_EQ(textOf(rowAt(0), "AwardNum"), "\u00d7100");
    EXPECT_EQ(iconOf(widget(rowAt(2), "AwardTypeIcon")), "icon_jinbi_1.png");
    EXPECT_EQ(textOf(rowAt(2), "AwardNum"), "\u00d72");
    EXPECT_EQ(textOf(rowAt(0), "UpdateTaskLabel"), "Change");
    EXPECT_EQ(textOf(rowAt(4), "AwardLabel"), "Collect");

    expectLayoutMatchesLookups(TaskLayer::kLayoutFile);
    expectLayoutMatchesLookups(TaskNode::kLayoutFile);
    expectLanguageKeys("task", {"title_0", "title_1", "get_button", "change_button", "task_1", "task_30"});
    expectFramesExist({"icon_jinbi_1.png", "icon_yinbi_1.png", "icon_duigou.png"});
    // Opening the list and its rows must leave no layout message in the log.
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(TaskListTest, ARowShowsTheButtonOfItsState) {
    struct Case {
        int state;
        bool change, claim, done;
    };
    for (const Case& c : {Case{TaskData::kRunning, true, false, false}, Case{TaskData::kDone, false, true, false},
                          Case{TaskData::kRewardTaken, false, false, true}}) {
        SCOPED_TRACE(c.state);
        // Task 1 fills the header, which makes the task under test row 0.
        ASSERT_NE(open({TaskData(1, 0, TaskData::kRunning), TaskData(2, 30, c.state)}), nullptr);
        TaskNode* node = rowAt(0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(isShown(node, "UpdateTaskButton"), c.change);
        EXPECT_EQ(isShown(node, "AwardButton"), c.claim);
        EXPECT_EQ(isShown(node, "GouHaoIcon"), c.done);
        // The old list leaves the tree and is released before the next round opens one with
        // another state.
        m_list->removeFromParent();
        m_list.reset();
        advance(0.1);
    }
}

TEST_F(TaskListTest, ARowClaimOfGoldFliesTheSilverCoinAndRefreshesTheLinkedRowsAndTheHeader) {
    setBalances(10, 0, 0, 0);
    // Two rows collected already: the third makes the header claimable.
    ASSERT_NE(open({TaskData(1, 2, TaskData::kRunning), TaskData(2, 12, TaskData::kRunning),
                    TaskData(22, 0, TaskData::kRunning), TaskData(23, 60, TaskData::kDone),
                    TaskData(8, 1, TaskData::kRewardTaken), TaskData(9, 1, TaskData::kRewardTaken)}),
              nullptr);
    // Behind the list's back: task 22 and task 2 advance.
    GameData* state = GameData::getInstance();
    // Written straight into the data, so a row shows the new number only if the claim refreshes
    // it.
    state->findTaskData(22)->m_nProgress = 1;
    state->findTaskData(2)->m_nProgress = 20;

    // Task 1 is no row, so tasks 2, 22 and 23 are rows 0, 1 and 2.
    TaskNode* node = rowAt(2);
    ASSERT_EQ(node->getTaskID(), 23);
    eng::ui::Widget* button = widget(node, "AwardButton");
    // Noted before the tap, because the claim hides the button. The button's position is relative
    // to its parent, so the parent does the conversion to world coordinates.
    const eng::Vec2 from = button->getParent()->convertToWorldSpace(button->getPosition());
    ASSERT_TRUE(tapWidget(node, "AwardButton"));

    EXPECT_EQ(state->getMoney(), 12) << "task 23 pays 2 gold";
    EXPECT_TRUE(state->getIsControlMoneyChange());
    EXPECT_TRUE(isShown(rowAt(2), "GouHaoIcon"));
    EXPECT_FALSE(isShown(rowAt(2), "AwardButton"));
    // Claiming task 23 refreshes task 22's row, which picks up the progress of 1 set above.
    EXPECT_EQ(textOf(rowAt(1), "TaskNum"), "1/2") << "task 22's row follows";
    // The data already says 20; the row still shows 12, so the claim did not simply rebuild the
    // whole list.
    EXPECT_EQ(textOf(rowAt(0), "TaskNum"), "12/30") << "task 2's row does not";
    ASSERT_EQ(m_callbacks.size(), 1u);
    // The header task stood at 2, and this collected row makes 3 of 3, which brings up its claim
    // button.
    EXPECT_EQ(textOf(m_list.get(), "HeaderPanel/TaskNum"), "3/3");
    EXPECT_TRUE(isShown(m_list.get(), "HeaderPanel/AwardButton"));

    EXPECT_THAT(coins("icon_jinbi_1.png"), testing::IsEmpty());
    const std::vector<eng::Sprite*> silver = coins("icon_yinbi_1.png");
    ASSERT_EQ(silver.size(), 1u);
    EXPECT_EQ(silver[0]->getLocalZOrder(), TaskLayer::kCoinZOrder);
    // The coin is a child of the list, so the world point is converted to the list's space before
    // comparing.
    const eng::Vec2 start = m_list->convertToNodeSpace(from);
    EXPECT_NEAR(silver[0]->getPositionX(), start.x, 0.5f);
    EXPECT_NEAR(silver[0]->getPositionY(), start.y, 0.5f);
    // Keeps the coin readable even if the list drops it at the end of its flight.
    eng::RefPtr<eng::Sprite> coin(silver[0]);
    advance(1.2);
    const eng::Vec2 end = m_list->convertToNodeSpace(kSilverPoint);
    EXPECT_NEAR(coin->getPositionX(), end.x, 0.5f);
    EXPECT_NEAR(coin->getPositionY(), end.y, 0.5f);

    // The header's claim: the gold coin, the done mark, the flag untouched.
    state->setIsControlMoneyChange(false);
    ASSERT_TRUE(tapWidget(m_list.get(), "HeaderPanel/AwardButton"));
    // 12 and the header's 5 make 17.
    EXPECT_EQ(state->getMoney(), 17) << "the header pays 5 gold";
    EXPECT_FALSE(state->getIsControlMoneyChange());
    EXPECT_TRUE(isShown(m_list.get(), "HeaderPanel/GouHaoIcon"));
    EXPECT_FALSE(isShown(m_list.get(), "HeaderPanel/AwardButton"));
    // One callback from the row's claim and one from the header's.
    EXPECT_EQ(m_callbacks.size(), 2u);
    EXPECT_EQ(coins("icon_jinbi_1.png").size(), 1u);

    // The list goes right after the header's claim; the second that follows shows that nothing
    // left over from the flights sets the flag later.
    m_list->removeFromParent();
    m_list.reset();
    advance(1.0);
    EXPECT_FALSE(state->getIsControlMoneyChange());
}

TEST_F(TaskListTest, AChangeCostsOneGoldAndPutsANewRunningTaskInTheRow) {
    setBalances(5, 0, 0, 0);
    ASSERT_NE(open(aDay()), nullptr);
    GameData* state = GameData::getInstance();
    // Raised first, so that the clearing by the change can be seen.
    state->setIsControlMoneyChange(true);
    ASSERT_TRUE(tapWidget(rowAt(0), "UpdateTaskButton"));
    // One of the 5 gold pays for the change.
    EXPECT_EQ(state->getMoney(), 4);
    EXPECT_FALSE(state->getIsControlMoneyChange()) << "a change clears the flag";
    // The new task takes the same place in the list, so row 0 is fetched again and must have
    // another id.
    TaskNode* node = rowAt(0);
    EXPECT_NE(node->getTaskID(), 2);
    EXPECT_EQ(state->findTaskData(2), nullptr);
    EXPECT_TRUE(isShown(node, "UpdateTaskButton"));
    // Which task is drawn is not fixed, so its target is unknown; the check covers the "0/" in
    // front of it.
    EXPECT_EQ(textOf(node, "TaskNum").substr(0, 2), "0/");
    EXPECT_EQ(m_callbacks.size(), 1u);
    EXPECT_TRUE(coins("icon_yinbi_1.png").empty() && coins("icon_jinbi_1.png").empty()) << "a change flies nothing";
}

TEST_F(TaskListTest, AChangeWithoutGoldOpensTheFirstPurchaseOfferOrTheMarketOverTheOpenList) {
    for (const bool firstMade : {false, true}) {
        SCOPED_TRACE(firstMade);
        setFirstPurchaseMade(firstMade);
        setBalances(0, 0, 0, 0);
        ASSERT_NE(open(aDay()), nullptr);
        ASSERT_TRUE(tapWidget(rowAt(0), "UpdateTaskButton"));
        eng::Node* root = gameLayer()->getContentLayer();
        Abs_Vesk_UI_View* offer = nullptr;
        // Looks for the one view type expected in this round. If another view had opened instead,
        // offer would stay null and the assertion below would stop the test.
        for (eng::Node* child : root->getChildren()) {
            auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
            if (view != nullptr && view->getViewType() == (firstMade ? "GameView_Market" : "GameView_FirstBuy")) {
                offer = view;
            }
        }
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getParameter(), firstMade ? "1_0" : "");
        // The offer is added next to the list under the same root and does not replace it.
        EXPECT_EQ(m_list->getParent(), root) << "the list stays open";
        EXPECT_EQ(rowAt(0)->getTaskID(), 2) << "the row as it was";
        EXPECT_THAT(m_callbacks, testing::IsEmpty());
        // Both views are removed, so the second round does not find the first round's offer or
        // list under the root.
        offer->removeFromParent();
        m_list->removeFromParent();
        m_list.reset();
        advance(1.0);
    }
}

TEST_F(TaskListTest, AChangeWithNoReplacementOpensNothingAndTakesNoGold) {
    // A table with no task left to draw: every task of it is today's.
    writeFile("game_cfg/task_day.txt",
              "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
              "1,0,task_1,1,0,3,j_coin,5,0,0\n"
              "2,0,task_2,2,1,30,y_coin,100,0,0\n"
              "3,0,task_3,2,2,30,y_coin,100,0,0\n");
    TaskComponent::getInstance()->loadTaskConfig("task_day.txt");
    // Proves that the small table was loaded; otherwise the refusal below could have another
    // cause.
    ASSERT_NE(TaskComponent::getInstance()->getTaskById(3), nullptr);
    // Enough gold for a change, so the refusal comes from the lack of a replacement and not from
    // the price.
    setBalances(5, 0, 0, 0);
    ASSERT_NE(open({TaskData(1, 0, TaskData::kRunning), TaskData(2, 0, TaskData::kRunning),
                    TaskData(3, 0, TaskData::kRunning)}),
              nullptr);
    // Comparing the number of children catches a view of whatever type, where a search by name
    // would catch just the expected ones.
    const size_t viewsBefore = gameLayer()->getContentLayer()->getChildrenCount();
    ASSERT_TRUE(tapWidget(rowAt(0), "UpdateTaskButton"));
    EXPECT_EQ(GameData::getInstance()->getMoney(), 5);
    EXPECT_EQ(gameLayer()->getContentLayer()->getChildrenCount(), viewsBefore) << "nothing opens";
    EXPECT_EQ(logLines("task 2 cannot be changed now").size(), 1u);
    EXPECT_EQ(rowAt(0)->getTaskID(), 2);
    EXPECT_THAT(m_callbacks, testing::IsEmpty());
}

TEST_F(TaskListTest, WithoutTaskOneTheHeaderHasNothingToClaim) {
    ASSERT_NE(open({TaskData(2, 30, TaskData::kDone), TaskData(3, 0, TaskData::kRunning)}), nullptr);
    // Without task 1 both tasks are rows. The finished task 2 belongs to its own row and does not
    // make the header claimable.
    EXPECT_EQ(m_list->getRowCount(), 2);
    EXPECT_EQ(m_list->getHeaderTask(), nullptr);
    EXPECT_FALSE(isShown(m_list.get(), "HeaderPanel/AwardButton"));
    EXPECT_FALSE(isShown(m_list.get(), "HeaderPanel/GouHaoIcon"));
    EXPECT_EQ(textOf(m_list.get(), "HeaderPanel/TaskNum"), "");
}

TEST_F(TaskListTest, CloseAndTheBackKeyRemoveTheList) {
    for (const char* way : {"CloseButton", "back"}) {
        SCOPED_TRACE(way);
        ASSERT_NE(open(aDay()), nullptr);
        if (std::string(way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(m_list.get(), way));
        }
        advance(1.0);
        // m_list still holds the closed list, so its parent can be read; the reset comes after
        // this check.
        EXPECT_EQ(m_list->getParent(), nullptr);
        m_list.reset();
    }
}

class WideListTest : public TaskListTest {
protected:
    // A low, wide screen, on which the panels are taller than their share of the height.
    WideListTest() : TaskListTest(1280, 720) {}
};

TEST_F(WideListTest, BothListsScaleATallPanelToEightyFivePercentOfTheHeight) {
    TaskComponent::getInstance()->setTaskList(aDay());
    for (const char* name : {TaskLayer::kViewName, AchievementLayer::kViewName}) {
        SCOPED_TRACE(name);
        // Both lists are opened by view name here, not through open(), so m_list stays empty and
        // the view is fetched from the layer.
        gameLayer()->addContentView(name, "", 0.0f);
        advance(1.0);
        // The view just added is the last child; its type is checked below before it is measured.
        auto* list = dynamic_cast<Abs_Vesk_UI_View*>(gameLayer()->getContentLayer()->getChildren().back());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getViewType(), name);
        const eng::Size area = list->getContentSize();
        eng::Node* content = widget(list, "ContentLayer");
        const float height = content->getContentSize().height;
        // The rule has an effect only on a panel taller than its share, so this is checked first.
        // With 85 percent of a height of 720 the share is 612, and a panel 1000 high would be
        // scaled to 0.612.
        ASSERT_GT(height, ListPopupFrame::kWideHeightShare * area.height);
        EXPECT_FLOAT_EQ(content->getScale(), ListPopupFrame::kWideHeightShare * area.height / height);
        EXPECT_FLOAT_EQ(content->getPositionX(), area.width / 2.0f);
        screenshot(std::string(name) + "_wide");
        // Closed and given time to leave, so the next round's list is again the last child.
        list->doQuitEvent();
        advance(1.0);
    }
}

}  // namespace
