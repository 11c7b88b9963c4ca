#pragma once
// The level dialogs on a running game (the screen fixture), over a board
// model of a sample level set as the current board, as the play screen
// leaves it when it opens a dialog.

#include <memory>
#include <string>
#include <vector>

#include "GameData/HideLevelPointInfo.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "support/ScreenTest.h"

class LevelDialogTest : public orbis::test::ScreenTest {
protected:
    using ScreenTest::ScreenTest;
    void SetUp() override;
    void TearDown() override;

    // The board of a level of the sample "map.db", current until the test
    // ends or the next board is made; null (with a test failure) when the
    // level does not load.
    GameModel_Chessboard* makeBoard(int level);
    // The hidden level of a level: a score goal against a countdown.
    GameModel_Chessboard* makeHiddenBoard(int level, int seconds);
    void dropBoard();

    // The view stacked by name over the content, as the play screen stacks
    // the loss and quit dialogs (Vesk_GameLayer::addContentView), once the
    // root layer has added it; null, with a test failure, when it is not
    // live then.
    template <class T>
    T* stack(const std::string& name, const std::string& parameter) {
        return dynamic_cast<T*>(stackView(name, parameter));
    }
    // The view made by name and added to the home view (as the play screen
    // adds the goal intro and the pause panel to itself).
    template <class T>
    T* addToHome(const std::string& name, const std::string& parameter, int zOrder) {
        return dynamic_cast<T*>(addViewToHome(name, parameter, zOrder));
    }
    // Whether the view is in the tree.
    static bool inTree(const eng::Node* view) { return view != nullptr && view->getParent() != nullptr; }

    // The landscape rule of a dialog whose panel is fitted to `share` of the
    // height: a panel a little shorter keeps scale 1.0, one of the whole
    // height or twice it is scaled to exactly that share.
    void expectHeightRule(Abs_Vesk_UI_View* view, eng::Node* panel, float share);

    // The player's units of a tool.
    void setToolCount(int id, int count);
    int toolCount(int id);

    // The posts of these names since the recorder started, as
    // "name payload" (the payload only when not empty), in order.
    std::vector<std::string> postsNamed(const std::vector<std::string>& names);

private:
    Abs_Vesk_UI_View* stackView(const std::string& name, const std::string& parameter);
    Abs_Vesk_UI_View* addViewToHome(const std::string& name, const std::string& parameter, int zOrder);

    std::unique_ptr<HideLevelPointInfo> m_pHidden;
    std::unique_ptr<GameModel_Chessboard> m_pBoard;
};
