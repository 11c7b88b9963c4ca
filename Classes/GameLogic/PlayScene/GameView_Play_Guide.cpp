// GameView_Play: the tutorial's hooks (the world box of a named target and
// the tutorial button's action) and the back key.
//
// Target names come from the tutorial script, which a resource update can
// replace: the numbers of the "@" form are read as integers (anything else
// reads as 0) and clamped to the board, and any name not understood gives
// the zero rectangle.

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PropBoxs.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Guide/GuideScene.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "ui/Button.h"

namespace {

constexpr const char* kBoardTarget = "play_chessboard";
// What follows this prefix is read as a number and used as a child tag in the booster bar, so
// "play_prop_2" asks for the child with tag 2.
constexpr const char* kPropTargetPrefix = "play_prop_";
constexpr const char* kResultView = "BattleScoreLayer";
// A board area: the target's name and four numbers.
constexpr size_t kAreaParts = 5;

bool guideRunning() { return GameData::getInstance()->m_bGuideRunning; }

}  // namespace

// The name is split at "@". Five parts or more describe an area of board cells as column, row,
// width and height; fewer parts leave the first one to be matched against the fixed names.
// "play_chessboard@2@3@4@1" is therefore the strip of four cells that starts at column 2, row 3.
eng::Rect GameView_Play::getGuideRect(const std::string& name) {
    std::vector<std::string> parts;
    Vesk_Helper::string_split(name, parts, "@");
    if (parts.empty()) {
        return eng::Rect();
    }
    const std::string& target = parts[0];
    // Parts past the fifth are ignored. With two to four parts the numbers are dropped, so
    // "play_chessboard@1" gives the box of the whole board.
    if (parts.size() >= kAreaParts) {
        if (target != kBoardTarget || m_pChessboardModel == nullptr || m_pChessboard == nullptr) {
            return eng::Rect();
        }
        const int cols = m_pChessboardModel->getCols();
        const int rows = m_pChessboardModel->getRows();
        // Both counts divide below, and std::clamp needs an upper bound that is not below 0.
        if (cols <= 0 || rows <= 0) {
            return eng::Rect();
        }
        const int x = std::clamp(Vesk_Helper::string_atoi(parts[1]), 0, cols);
        const int y = std::clamp(Vesk_Helper::string_atoi(parts[2]), 0, rows);
        // The far edge is clamped, not the width itself, so an area that runs over the board is
        // cut at its edge. With 9 columns, x = 7 and a width of 5 the edge 12 becomes 9 and w is
        // 2.
        const int w = std::clamp(x + Vesk_Helper::string_atoi(parts[3]), 0, cols) - x;
        const int h = std::clamp(y + Vesk_Helper::string_atoi(parts[4]), 0, rows) - y;
        const auto fc = static_cast<float>(cols);
        const auto fr = static_cast<float>(rows);
        // The box is asked for in fractions of the board node: x = 7 and w = 2 on 9 columns pass
        // about 0.78 and 0.22.
        const eng::Rect box = Vesk_UI_Helper::getNodeToWorldBox_lb_wh(
            m_pChessboard, static_cast<float>(x) / fc, static_cast<float>(y) / fr, static_cast<float>(w) / fc,
            static_cast<float>(h) / fr);
        // Asking for an area is not a pure query: the clamped cells are also handed to the model.
        m_pChessboardModel->piece_setTipsArea(x, y, w, h);
        return box;
    }

    // Stays null for an unknown name or a widget that does not exist, and the last line turns that
    // into the zero rectangle.
    const eng::Node* node = nullptr;
    if (target == kBoardTarget) {
        node = m_pChessboard;
    } else if (target == "play_menu") {
        node = m_pPauseButton;
    } else if (target == "play_target") {
        node = m_pTopBox != nullptr ? m_pTopBox->getGoalAreaNode() : nullptr;
    } else if (target == "play_pet") {
        node = m_pPetAni[0];
    } else if (target == "play_steps") {
        node = m_pTopBox != nullptr ? m_pTopBox->getStepAreaNode() : nullptr;
    } else if (target == "play_character") {
        node = m_pTopBox != nullptr ? m_pTopBox->getCharacterNode() : nullptr;
    } else if (target.rfind(kPropTargetPrefix, 0) == 0 && m_pPropBoxs != nullptr) {
        const int booster = Vesk_Helper::string_atoi(target.substr(std::char_traits<char>::length(kPropTargetPrefix)));
        node = m_pPropBoxs->getChildByTag(booster);
        if (node == nullptr) {
            // A booster the bar does not hold also calls changeStepGuide, unlike the other missing
            // targets, which just give the zero rectangle.
            GuideScene::changeStepGuide();
            return eng::Rect();
        }
    }
    return node != nullptr ? Vesk_UI_Helper::getNodeToWorldBox(node) : eng::Rect();
}

bool GameView_Play::doGuideButtonAction() {
    showStartGameTips(true);
    return Abs_Vesk_UI_View::doGuideButtonAction();
}

// One press does one thing at most. The order is the rule: a running guide swallows the key, then
// come the result view, the top child view and the pause view, and with none of them open the key
// acts as the menu button.
void GameView_Play::onKeyBack() {
    if (guideRunning()) {
        return;
    }
    if (Abs_Vesk_UI_View* result = Vesk_Mgr_DynamicView::getViewWithViewType(kResultView)) {
        result->onKeyBack();
        return;
    }
    if (closeTopChildView()) {
        return;
    }
    auto* pause = dynamic_cast<Abs_Vesk_UI_View*>(getChildByTag(kPauseTag));
    // The cast gives null both for a missing child and for one that is not a view, so the type is
    // read from a real view.
    if (pause != nullptr && pause->getViewType() == kPauseView) {
        pause->doQuitEvent();
        return;
    }
    cb_menu_setting(nullptr);
}
