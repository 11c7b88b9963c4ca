/*
 * Puts a level dialog into the state it meets in play: a loaded board model, a view stacked by
 * name or added to the home view, and chosen tool counts. The fixture owns the board and the
 * hidden level's data, so the board pointers it hands out last only until the next board is made
 * or the test ends. What a dialog posts is read back from the bus as plain strings.
 */
#include "LevelDialogFixture.h"

#include <algorithm>

#include "GameData/GameData.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/Tool.h"
#include "GameData/ToolComponent.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/Node.h"
#include "support/RecordingView.h"

void LevelDialogTest::SetUp() {
    ScreenTest::SetUp();
    // The offers a dialog opens when gold is short are checked by name and
    // parameter only: recording views stand in for them.
    for (const char* name : {"GameView_FirstBuy", "GameView_Market"}) {
        orbis::test::RecordingView::registerAs(name);
    }
}

// The board goes before the base class tears down; left to the members' destructors, it would
// outlive that step.
void LevelDialogTest::TearDown() {
    dropBoard();
    ScreenTest::TearDown();
}

GameModel_Chessboard* LevelDialogTest::makeBoard(int level) {
    // Dropped first because assigning a new board to the pointer would build it before the old one
    // is destroyed.
    dropBoard();
    EXPECT_GE(Vesk_ConfigSeeder::seedMissing({"map.db"}), 0);
    m_pBoard = std::make_unique<GameModel_Chessboard>();
    if (!m_pBoard->loadMapData(level)) {
        ADD_FAILURE() << "level " << level << " does not load";
        m_pBoard.reset();
    }
    return m_pBoard.get();
}

GameModel_Chessboard* LevelDialogTest::makeHiddenBoard(int level, int seconds) {
    dropBoard();
    m_pHidden = std::make_unique<HideLevelPointInfo>(1, seconds, 4000, 200);
    m_pBoard = std::make_unique<GameModel_Chessboard>();
    if (!m_pBoard->loadHideLevelMapData(level, m_pHidden.get())) {
        ADD_FAILURE() << "the hidden level of " << level << " does not load";
        m_pBoard.reset();
    }
    return m_pBoard.get();
}

void LevelDialogTest::dropBoard() {
    // The board was loaded with a raw pointer to the hidden level's data, so it is destroyed
    // before that data.
    m_pBoard.reset();
    m_pHidden.reset();
}

Abs_Vesk_UI_View* LevelDialogTest::stackView(const std::string& name, const std::string& parameter) {
    gameLayer()->addContentView(name, parameter, 0.0f);
    // The root layer adds the view later, so two frames run before the lookup by name.
    frames(2);
    Abs_Vesk_UI_View* view = Vesk_Mgr_DynamicView::getViewWithViewType(name);
    EXPECT_NE(view, nullptr) << name << " is not live";
    return view;
}

Abs_Vesk_UI_View* LevelDialogTest::addViewToHome(const std::string& name, const std::string& parameter, int zOrder) {
    Abs_Vesk_UI_View* view = Vesk_Mgr_DynamicView::createView(name, parameter);
    EXPECT_NE(view, nullptr) << name << " was not made";
    if (view != nullptr) {
        home()->addChild(view, zOrder);
    }
    return view;
}

void LevelDialogTest::expectHeightRule(Abs_Vesk_UI_View* view, eng::Node* panel, float share) {
    ASSERT_TRUE(view != nullptr && panel != nullptr);
    ASSERT_GT(view->getContentSize().width, view->getContentSize().height);
    // A wide screen three times the visible one: the rule's panel and what
    // stands out of it keep on it (on a low screen the panel is fitted
    // further, which the layout test checks).
    const eng::Size size = view->getContentSize() * 3.0f;
    struct Row {
        float panelHeight, scale;
    };
    // For a 1280 by 720 view and a share of 0.95 the size is 3840 by 2160: a panel about 2011 high
    // keeps scale 1, one of 2160 gets 0.95 and one of 4320 gets 0.475, the last two both ending
    // 2052 high.
    const Row rows[] = {{size.height * share * 0.98f, 1.0f}, {size.height, share}, {size.height * 2.0f, share / 2.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.panelHeight);
        panel->setContentSize(eng::Size(panel->getContentSize().width, row.panelHeight));
        // Reset so that a scale left by the previous row cannot pass for this row's result.
        panel->setScale(1.0f);
        view->changeSize(size.width, size.height, true, 1.0f);
        EXPECT_NEAR(panel->getScale(), row.scale, 0.001f);
    }
}

void LevelDialogTest::setToolCount(int id, int count) {
    if (Tool* tool = GameData::getInstance()->getToolFromUserData(id)) {
        tool->m_nCount = count;
        return;
    }
    // A first start's player may have no record of the tool yet.
    std::vector<Tool> tools = ToolComponent::getInstance()->getUserToolList();
    tools.emplace_back(id, count, 0);
    // The list is a local copy, so the new record counts only once the whole list is set back.
    ToolComponent::getInstance()->setUserToolList(tools);
}

int LevelDialogTest::toolCount(int id) {
    const Tool* tool = GameData::getInstance()->getToolFromUserData(id);
    // The -1 tells a tool without a record from one with a count of 0.
    return tool != nullptr ? tool->m_nCount : -1;
}

// Keeps the order of the bus, not that of the names given, so a test can compare the sequence of
// different posts.
std::vector<std::string> LevelDialogTest::postsNamed(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& post : bus().posts()) {
        if (std::find(names.begin(), names.end(), post.name) != names.end()) {
            out.push_back(post.payload.empty() ? post.name : post.name + " " + post.payload);
        }
    }
    return out;
}
