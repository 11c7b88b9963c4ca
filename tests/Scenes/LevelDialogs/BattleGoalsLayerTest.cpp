// The goal intro over boards of sample levels: what it shows for a score
// goal and for item goals, the closing by time-out and by tap on the clock
// (each closing once), the parameter that changes nothing, a resize during
// the entrance and the intro opened without a running level.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "LevelDialogFixture.h"
#include "Scenes/LevelDialogs/BattleGoalsLayer.h"
#include "Vesk/Vesk_App.h"
#include "core/Layer.h"
#include "core/LayerColor.h"
#include "render/Label.h"
#include "ui/Button.h"

namespace {

// Opens the goal intro over sample boards and checks its labels, geometry, notifications and
// removal against a clock that the tests advance themselves. A test first puts a board in place,
// or makes sure there is none, and then open() adds the intro to the home view and notes the
// moment. The fixture's bus records what is posted, and seen() reduces that to the intro's own
// notifications, timed from the opening. goalArea() and labelsOf() find the nodes by their type
// and child order, so a change of that order reaches the tests. Tests that ask the intro something
// after its removal hold it in a RefPtr.
class BattleGoalsLayerTest : public LevelDialogTest {
protected:
    BattleGoalsLayer* open(const std::string& parameter = "0") {
        // Stamped before the layer is added, so anything the intro posts while it opens has a time
        // of zero or more. Calling open() again restarts the measurement, which the table of
        // closings relies on.
        m_fOpenedAt = elapsed();
        return addToHome<BattleGoalsLayer>(BattleGoalsLayer::kViewName, parameter, BattleGoalsLayer::kZOrder);
    }
    // The 400 x 200 goal area inside the panel.
    static eng::Node* goalArea(BattleGoalsLayer* intro) {
        // The first colour layer among the panel's direct children counts as the goal area.
        // Another one added in front of it would be picked up instead.
        for (eng::Node* child : intro->getContentPanel()->getChildren()) {
            if (dynamic_cast<eng::LayerColor*>(child) != nullptr) {
                return child;
            }
        }
        return nullptr;
    }
    // Keeps the child order, on which the callers depend: for a score goal the title is at index 0
    // and the number at index 1. Only direct children are looked at, and the area must not be
    // null.
    static std::vector<eng::Label*> labelsOf(eng::Node* area) {
        std::vector<eng::Label*> labels;
        for (eng::Node* child : area->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                labels.push_back(label);
            }
        }
        return labels;
    }
    // The point is computed from the home's size, half the width and a third of the height, and
    // converted because tapAt() is given world coordinates.
    void tapScreen() {
        const eng::Size size = home()->getContentSize();
        tapAt(home()->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 3.0f)));
    }
    // The intro's posts: name, payload and seconds after the opening.
    struct Seen {
        std::string what;
        double at;
    };
    // Other notifications on the bus are skipped, so they cannot disturb the comparison. A payload
    // is joined to the name with one space, which is the form the expected strings in the table
    // have.
    std::vector<Seen> seen() {
        std::vector<Seen> out;
        for (const auto& post : bus().posts()) {
            if (post.name == "notify_goals_view_disappear" || post.name == "notify_chessboard_player_op_enable") {
                // This has to be an EXPECT: the ASSERT macros return without a value, which a
                // function returning a vector does not allow.
                EXPECT_TRUE(post.immediate) << post.name;
                out.push_back(
                    {post.payload.empty() ? post.name : post.name + " " + post.payload, post.time - m_fOpenedAt});
            }
        }
        return out;
    }

    double m_fOpenedAt = 0.0;
};

TEST_F(BattleGoalsLayerTest, AScoreGoalShowsItsTitleWithASpaceAndTheTargetInTheBitmapFontSideBySide) {
    GameModel_Chessboard* board = makeBoard(1);
    ASSERT_NE(board, nullptr);
    // Level 1's own target is 1000, as AnyParameterGivesTheSameIntro shows, so 12000 proves that
    // the label reads the running board. It must be set before open(), since the labels are read
    // with no frame in between.
    board->m_goalInfo.m_nTargetScore = 12000;
    BattleGoalsLayer* intro = open();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getViewType(), "BattleGoalsLayer");
    EXPECT_EQ(intro->getContentPanel()->getContentSize(), eng::Size(500.0f, 200.0f));
    eng::Node* area = goalArea(intro);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getContentSize(), eng::Size(400.0f, 200.0f));
    EXPECT_EQ(area->getPosition(), eng::Vec2(110.0f, 0.0f));
    const std::vector<eng::Label*> labels = labelsOf(area);
    ASSERT_EQ(labels.size(), 2u);
    eng::Label* title = labels[0];
    eng::Label* score = labels[1];
    EXPECT_EQ(title->getString(), "Target score ");
    // Anchored at its right edge, the title's x is where its text ends. That is why the gap below
    // is a plain difference of the two positions.
    EXPECT_EQ(title->getAnchorPoint(), eng::Vec2(1.0f, 0.5f));
    EXPECT_EQ(title->getSystemFontName(), "DroidSans-Bold");
    EXPECT_EQ(score->getString(), "12000");
    EXPECT_EQ(score->getBMFontFilePath(), "super-30_1.fnt");
    // Centred together: the title ends where the gap of 10 before the
    // number begins, and the pair leaves equal room on both sides.
    const float titleWidth = title->getContentSize().width * title->getScaleX();
    const float scoreWidth = score->getContentSize().width * score->getScaleX();
    EXPECT_FLOAT_EQ(score->getPositionX() - title->getPositionX(), 10.0f);
    // Left margin against right margin. With widths of 150 and 90, for example, the pair takes 250
    // with its gap, the title sits at 225 and the number at 235, and both margins are 75.
    EXPECT_NEAR(title->getPositionX() - titleWidth, 400.0f - (score->getPositionX() + scoreWidth), 0.01f);
    expectFramesExist({"panel_tishimianban.png", "panel_mubiaochahua.png", "panel_huabian.png", "panel_huabian2.png"});
    expectLanguageKeys("ordinary_level_entrance", {"tips_1"});
}

TEST_F(BattleGoalsLayerTest, ItemGoalsShowOnlyTheFirstGoalsIconAndDescription) {
    ASSERT_NE(makeBoard(18), nullptr);  // three item goals: red, orange and yellow jewels
    BattleGoalsLayer* intro = open();
    ASSERT_NE(intro, nullptr);
    eng::Node* area = goalArea(intro);
    ASSERT_NE(area, nullptr);
    // The board has three goals, but the area holds just one icon and one label. This count is
    // what proves that the other two goals are left out.
    ASSERT_EQ(area->getChildren().size(), 2u);
    const std::vector<eng::Label*> labels = labelsOf(area);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "Collect the red jewels");
    EXPECT_EQ(labels[0]->getAnchorPoint(), eng::Vec2(0.0f, 0.5f));
    eng::Node* icon = area->getChildren().at(0);
    EXPECT_EQ(icon->getContentSize(), eng::Size(78.0f, 78.0f));  // the goal icon's holder
    // Centred side by side with a gap of 10, the icon by its centre.
    const float iconWidth = icon->getContentSize().width;
    // The icon's x is its centre, so half of its 78 is added before the gap: an icon at 100 puts
    // the label at 149.
    EXPECT_FLOAT_EQ(labels[0]->getPositionX() - (icon->getPositionX() + iconWidth / 2.0f), 10.0f);
    advance(0.5);
    screenshot("BattleGoalsLayer_items");
    // Every goal type of the sample levels has its description.
    expectLanguageKeys("level_goal_title",
                       {"tips_1", "tips_2", "tips_3", "tips_4", "tips_7", "tips_8", "tips_9", "tips_10", "tips_11",
                        "tips_12", "tips_13", "tips_14", "tips_16", "tips_18"});
}

TEST_F(BattleGoalsLayerTest, AnyParameterGivesTheSameIntro) {
    ASSERT_NE(makeBoard(1), nullptr);
    for (const char* parameter : {"0", "12", ""}) {
        SCOPED_TRACE(parameter);
        BattleGoalsLayer* intro = open(parameter);
        ASSERT_NE(intro, nullptr);
        // The parameter is still stored as given, even though the content does not depend on it.
        EXPECT_EQ(intro->getParameter(), parameter);
        const std::vector<eng::Label*> labels = labelsOf(goalArea(intro));
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[1]->getString(), "1000");
        // Taken out at once, so that the next parameter's intro is not opened over this one.
        intro->removeFromParent();
    }
}

TEST_F(BattleGoalsLayerTest, TheClosingByTimeOutOrByTapHappensOnceWithItsNotificationsInOrder) {
    struct Row {
        const char* name;
        double tapAt;  // seconds after the opening; below 0: no tap
        std::vector<std::string> posts;
        std::vector<double> times;
    };
    const std::string falseInput = "notify_chessboard_player_op_enable false";
    const std::string trueInput = "notify_chessboard_player_op_enable true";
    const std::string gone = "notify_goals_view_disappear";
    // Untouched, the intro is gone after 2.4 s. An accepted tap posts the false at once and the
    // rest 0.4 s later, so 1.8 leads to 2.2. Taps during the entrance or the exit leave the
    // time-out's single post as it was.
    const Row rows[] = {
        {"no tap", -1.0, {gone}, {2.4}},
        {"a tap during the entrance", 0.2, {gone}, {2.4}},
        {"a tap at 1.0 s", 1.0, {falseInput, gone, trueInput}, {1.0, 1.4, 1.4}},
        {"a tap at 1.8 s", 1.8, {falseInput, gone, trueInput}, {1.8, 2.2, 2.2}},
        {"a tap during the time-out's exit", 2.2, {gone}, {2.4}},
    };
    ASSERT_NE(makeBoard(1), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Posts of the previous row would otherwise be counted again, with times before this
        // opening.
        bus().clear();
        BattleGoalsLayer* intro = open();
        ASSERT_NE(intro, nullptr);
        // Kept alive so that it can be asked once it is gone.
        const eng::RefPtr<BattleGoalsLayer> alive(intro);
        if (row.tapAt >= 0.0) {
            advance(row.tapAt);
            tapScreen();
            // A second tap once the feedback's guard is over changes nothing
            // (and comes before the entrance ends when the first was during it).
            advance(0.22);
            tapScreen();
        }
        // Brings every row to 3.0 s after its opening, however much the taps used up. That is past
        // 2.4, so a time-out still firing after a tap would show up as an extra post.
        advance(3.0 - (elapsed() - m_fOpenedAt));
        const std::vector<Seen> posts = seen();
        std::vector<std::string> names;
        for (const Seen& post : posts) {
            names.push_back(post.what);
        }
        EXPECT_EQ(names, row.posts);
        // Bounded by both lists, so a wrong number of posts fails in the comparison of names and
        // does not read past the end here.
        for (size_t i = 0; i < posts.size() && i < row.times.size(); ++i) {
            EXPECT_NEAR(posts[i].at, row.times[i], 0.04) << posts[i].what;
        }
        EXPECT_FALSE(inTree(intro));
    }
}

TEST_F(BattleGoalsLayerTest, TheTrueComesAfterTheRemovalAndTheFalseBeforeTheExit) {
    ASSERT_NE(makeBoard(1), nullptr);
    BattleGoalsLayer* intro = open();
    ASSERT_NE(intro, nullptr);
    const eng::RefPtr<BattleGoalsLayer> alive(intro);
    std::vector<std::string> order;
    // Notes the intro's state at the moment of delivery, which the bus's record of names and times
    // cannot tell. Both pointers are borrowed: the vector and the intro must outlive the
    // registration.
    struct Probe : eng::Ref {
        std::vector<std::string>* order = nullptr;
        BattleGoalsLayer* intro = nullptr;
        void onInput(const std::string& payload) {
            // The suffix appears only while the tap catcher still takes touches. The expected
            // "false in the tree" has none, so touch must be switched off before the false is
            // posted.
            order->push_back(payload + (intro->getParent() != nullptr ? " in the tree" : " removed") +
                             (intro->getTapCatcher()->isTouchEnabled() ? ", tappable" : ""));
        }
        void onGone(const std::string& /*payload*/) {
            order->push_back(std::string("gone") + (intro->getParent() != nullptr ? " in the tree" : " removed"));
        }
    };
    auto probe = eng::RefPtr<Probe>::adopt(new Probe());
    probe->order = &order;
    probe->intro = intro;
    app()->addNotifyListener("notify_chessboard_player_op_enable", probe.get(),
                             static_cast<Vesk_NotifyHandler>(&Probe::onInput));
    app()->addNotifyListener("notify_goals_view_disappear", probe.get(),
                             static_cast<Vesk_NotifyHandler>(&Probe::onGone));
    advance(1.0);
    tapScreen();
    advance(1.0);
    // Unregistered before the local vector that the handlers write to goes out of scope.
    app()->removeNotifyListener(probe.get());
    // Two of these posts carry the same time in the table above; here the removal is shown to lie
    // between them.
    EXPECT_EQ(order, (std::vector<std::string>{"false in the tree", "gone in the tree", "true removed"}));
}

TEST_F(BattleGoalsLayerTest, AResizeDuringTheEntrancePutsThePanelAtTheCentreAtOnce) {
    ASSERT_NE(makeBoard(1), nullptr);
    BattleGoalsLayer* intro = open();
    ASSERT_NE(intro, nullptr);
    advance(0.1);
    EXPECT_GT(intro->getContentPanel()->getPositionY(), 600.0f);  // still dropping in
    intro->changeSize(800.0f, 600.0f, true, 1.0f);
    EXPECT_EQ(intro->getContentPanel()->getPosition(), eng::Vec2(400.0f, 300.0f));
    // Gives a drop that was still running the time to move the panel away again. The position must
    // stay at half of 800 x 600.
    advance(0.5);
    EXPECT_EQ(intro->getContentPanel()->getPosition(), eng::Vec2(400.0f, 300.0f));
}

TEST_F(BattleGoalsLayerTest, WithoutARunningLevelItShowsTheEmptyGoalAndLogsOnce) {
    // A board left over from another test would make the rest of this test meaningless.
    ASSERT_EQ(GameModel_Chessboard::csp_instance, nullptr);
    BattleGoalsLayer* intro = open();
    ASSERT_NE(intro, nullptr);
    const eng::RefPtr<BattleGoalsLayer> alive(intro);
    EXPECT_THAT(logLines("no level is running"), testing::SizeIs(1));
    const std::vector<eng::Label*> labels = labelsOf(goalArea(intro));
    // Without a board the intro still has the two labels of a score goal, with 0 as the number,
    // and not an empty area.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->getString(), "0");
    // Just past the 2.4 s of the time-out, so the intro has to close by itself here too.
    advance(2.5);
    EXPECT_EQ(bus().count("notify_goals_view_disappear"), 1u);
    EXPECT_FALSE(inTree(intro));
}

}  // namespace
